// The quest data files ("quest.bin", "questAch.bin") from SRC_DIR/quest/<name>.tsv: one record per
// line with its plain fields, written in the newest file version with no rate block flag and no
// reward items or schedule (those fields are written empty). Quests (kind 1) take two more optional
// cells: the dialog files as "SLOT=FILE,..." (slot 0 offer, 1 accept, 2 declined, 3 reminder,
// 7 completion) and the objectives as "goto:NPC:1:TEXT[:INTRO:AGAIN];kill:MONSTER:COUNT:TEXT;..." (a goto
// may name its introduction and re-introduction dialog files). Two more optional cells: the reward
// items as "CHOICES|ITEM:COUNT[:CODE=VALUE...],..." (CHOICES the number the player picks, up to 10
// pairs an item) and the special reward as "KIND:VALUE". A last optional cell of a quest, 1, marks a
// guild founding quest (the founding window asks for one done).
#include "QuestData.h"

#include "platform/FileSystem.h"
#include "quest/QuestInfo.h"

#include <cstdlib>
#include <sstream>

namespace {

class Out {
public:
    void Int(uint64_t v, int width) {
        for (int i = 0; i < width; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
    }
    void Zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
    void Text(const std::string& s) {
        Int(s.size(), 4);
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    std::vector<uint8_t> bytes;
};

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, '\t')) cells.push_back(cell);
    if (!line.empty() && line.back() == '\t') cells.emplace_back();
    return cells;
}

std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    size_t from = 0;
    for (size_t at = text.find(by); at != std::string::npos; at = text.find(by, from)) {
        parts.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(text.substr(from));
    return parts;
}

bool ParseInt(const std::string& s, long long& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtoll(s.c_str(), &end, 10);
    return end && *end == 0;
}

// The dialog block: an i16 count, then per entry an i8 slot and the file name.
bool WriteDialogs(Out& out, const std::string& cell, std::string& err) {
    std::vector<std::string> entries = Split(cell, ',');
    out.Int(entries.size(), 2);
    for (const std::string& entry : entries) {
        const size_t eq = entry.find('=');
        long long slot = -1;
        if (eq == std::string::npos || !ParseInt(entry.substr(0, eq), slot) || slot < 0 || slot > 8) {
            err = "dialog entry \"" + entry + "\" is not SLOT=FILE with a slot from 0 to 8";
            return false;
        }
        const std::string file = entry.substr(eq + 1);
        if (file.size() <= 4 || file.size() > 255 || file.find_first_of("/\\:") != std::string::npos) {
            err = "dialog file \"" + file + "\" is not a bare name of 5 to 255 characters";
            return false;
        }
        out.Int(uint64_t(slot), 1);
        out.Text(file);
    }
    return true;
}

// The objective block: an i16 count, then per objective its type code and the record (its common
// head, then the Goto or Kill fields).
bool WriteObjectives(Out& out, const std::string& cell, uint32_t questId, std::string& err) {
    std::vector<std::string> entries = Split(cell, ';');
    if (entries.size() > 255) {
        err = "too many objectives";
        return false;
    }
    out.Int(entries.size(), 2);
    for (size_t i = 0; i < entries.size(); ++i) {
        std::vector<std::string> f = Split(entries[i], ':');
        long long target = 0, count = 0;
        const bool go = !f.empty() && f[0] == "goto", kill = !f.empty() && f[0] == "kill";
        const bool withDialogs = go && f.size() == 6;
        if (withDialogs) {
            for (size_t k : {4, 5})
                if (f[k].size() > 255 || f[k].find_first_of("/\\") != std::string::npos) {
                    err = "objective dialog \"" + f[k] + "\" is not a bare name";
                    return false;
                }
        }
        if ((f.size() != 4 && !withDialogs) || (!go && !kill) || !ParseInt(f[1], target) || !ParseInt(f[2], count) || count < 1 ||
            count > 32767 || f[3].size() > 255) {
            err = "objective \"" + entries[i] + "\" is not goto|kill:TARGET:COUNT:TEXT";
            return false;
        }
        const int type = go ? 0 : 2;
        out.Int(uint64_t(type), 1);  // the type code that picks the record
        out.Int(uint64_t(type), 1);
        out.Int(i, 1);               // objective index
        out.Int(0, 2);               // no prerequisite objectives
        out.Int(255, 1);
        out.Int(questId, 4);
        out.Text(f[3]);
        out.Int(0, 1);
        out.Zeros(8 + 8);            // two amounts
        out.Int(0, 4);               // no time limit
        out.Zeros(6 * 4);            // condition values
        if (go) {
            out.Int(uint32_t(target), 4);
            out.Int(0, 2);           // no hand-in items
            out.Int(0, 2);           // no second list
            // The re-introduction dialog, then the introduction dialog.
            out.Text(withDialogs ? f[5] : "");
            out.Text(withDialogs ? f[4] : "");
        } else {
            out.Int(1, 4);           // one monster type
            out.Int(uint32_t(target), 4);
            out.Int(uint32_t(target), 4);
            out.Int(uint64_t(count), 2);
            out.Int(0, 1);
            out.Int(0, 4);
        }
    }
    return true;
}

// The reward block: the choice count, then an i16 count and per item {i32 type, i16 count, u8 flag,
// i32 value, i32 pair count, 10 pairs of i32}.
bool WriteRewards(Out& out, const std::string& cell, std::string& err) {
    long long choices = 0;
    std::vector<std::string> items;
    if (!cell.empty()) {
        const size_t bar = cell.find('|');
        if (bar == std::string::npos || !ParseInt(cell.substr(0, bar), choices) || choices < 0) {
            err = "rewards \"" + cell + "\" are not CHOICES|ITEM:COUNT,...";
            return false;
        }
        items = Split(cell.substr(bar + 1), ',');
    }
    out.Int(0, 4);  // extra value
    out.Int(uint64_t(choices), 4);
    out.Int(items.size(), 2);
    for (const std::string& entry : items) {
        std::vector<std::string> f = Split(entry, ':');
        long long type = 0, count = 0;
        if (f.size() < 2 || f.size() > 12 || !ParseInt(f[0], type) || !ParseInt(f[1], count) || count < 0 ||
            count > 32767) {
            err = "reward \"" + entry + "\" is not ITEM:COUNT[:CODE=VALUE...]";
            return false;
        }
        out.Int(uint32_t(type), 4);
        out.Int(uint64_t(count), 2);
        out.Int(0, 1);
        out.Int(0, 4);
        out.Int(f.size() - 2, 4);
        for (size_t k = 2; k < 12; ++k) {
            long long code = 0, value = 0;
            if (k < f.size()) {
                const size_t eq = f[k].find('=');
                if (eq == std::string::npos || !ParseInt(f[k].substr(0, eq), code) || !ParseInt(f[k].substr(eq + 1), value)) {
                    err = "reward pair \"" + f[k] + "\" is not CODE=VALUE";
                    return false;
                }
            }
            out.Int(uint32_t(code), 4);
            out.Int(uint32_t(value), 4);
        }
    }
    out.Int(0, 2);  // no quest item counts
    return true;
}

}  // namespace

bool MakeQuestData(const std::string& tsv, int kind, std::vector<uint8_t>& bytes, std::string& err) {
    std::istringstream in(tsv);
    std::string line;
    bool header = false;
    std::vector<std::vector<std::string>> rows;
    const size_t columns = kind == 1 ? 19 : 16;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (!header) {
            header = true;
            continue;
        }
        std::vector<std::string> cells = SplitTabs(line);
        cells.resize(columns < cells.size() ? cells.size() : columns);
        if (cells.size() != columns) {
            err = "line with " + std::to_string(cells.size()) + " cells, expected " + std::to_string(columns);
            return false;
        }
        for (size_t i = 12; i < (kind == 1 ? 14 : 13); ++i)
            if (cells[i].size() > 255) {
                err = "text longer than 255 characters";
                return false;
            }
        rows.push_back(std::move(cells));
    }
    if (rows.size() > 32767) {
        err = "too many records";
        return false;
    }
    auto num = [](const std::string& s) { return std::strtoll(s.c_str(), nullptr, 10); };
    Out out;
    out.Int(kQuestFileMaxVersion, 4);
    out.Int(0, 1);  // reward rate flag: off
    out.Int(rows.size(), 2);
    for (const auto& c : rows) {
        if (kind == 2) {
            out.Text(c[12]);
            // The block's first int: the title table "ID" of the title it grants (none: -1).
            out.Int(c[13].empty() ? uint32_t(-1) : uint32_t(num(c[13])), 4);
            out.Zeros(92);
        }
        out.Text(c[10]);
        out.Text(c[11]);
        for (int i : {0, 1, 2}) out.Int(uint64_t(num(c[i])), 4);
        for (int i : {3, 4, 5, 6}) out.Int(uint64_t(num(c[i])), 2);
        out.Int(0, 1);              // no prerequisite
        out.Int(uint32_t(-1), 4);   // prerequisite quest
        out.Int(uint32_t(-1), 4);   // chain quest
        out.Zeros(4);               // not-offered, repeatable, two journal flags
        out.Int(uint64_t(num(c[7])), 8);
        out.Int(uint64_t(num(c[8])), 8);
        if (kind == 1) {
            if (!WriteRewards(out, c[16], err)) return false;
        } else {
            // An achievement's rewards and objectives, when it names them.
            if (c[15].empty()) {
                out.Zeros(8);       // extra value, reward choice count
                out.Zeros(2 * 2);   // no reward items, item counts
            } else if (!WriteRewards(out, c[15], err)) {
                return false;
            }
        }
        if (kind == 1) {
            if (!WriteDialogs(out, c[14], err) || !WriteObjectives(out, c[15], uint32_t(num(c[0])), err)) return false;
        } else if (c[14].empty()) {
            out.Zeros(2 * 2);       // no dialogs, objectives
        } else if (!WriteDialogs(out, "", err) || !WriteObjectives(out, c[14], uint32_t(num(c[0])), err)) {
            return false;
        }
        out.Int(uint64_t(num(c[9])), 4);
        out.Zeros(1 + 16 + 16);     // extra byte, two blocks
        out.Zeros(4);               // no requirements
        {
            // The complete action's first pair is the special reward {kind, value}.
            long long special[2] = {0, 0};
            const std::vector<std::string> f = kind == 1 ? Split(c[17], ':') : std::vector<std::string>();
            if (!f.empty() && (f.size() != 2 || !ParseInt(f[0], special[0]) || !ParseInt(f[1], special[1]))) {
                err = "special reward \"" + c[17] + "\" is not KIND:VALUE";
                return false;
            }
            out.Int(uint32_t(special[0]), 4);
            out.Int(uint32_t(special[1]), 4);
            out.Zeros(16);
        }
        out.Zeros(1 + 1);           // list hidden, journal tab 6
        out.Int(255, 4);            // no class change
        out.Zeros(1);               // journal tab 7
        out.Zeros(1 + 32 + 16 + 7 + 4 + 4);  // schedule: flag, blocks, times, week days, no rank rewards, value
        for (int i = 0; i < 3; ++i) out.Text("");
        out.Zeros(1 + 1);           // alternate dialogs, journal tab 4
        out.Int(1, 1);              // version-20 flag
        out.Zeros(3);
        if (kind == 1) {
            out.Int(c[12].empty() && c[13].empty() ? 0 : 1, 1);
            out.Text(c[12]);
            out.Text(c[13]);
        }
        // The version-25 flag, the three version-26 flags (the second: a guild founding quest), the
        // version-27 blocks.
        out.Zeros(1 + 1);
        out.Int(kind == 1 && num(c[18]) == 1 ? 1 : 0, 1);
        out.Zeros(1 + 39);
    }
    bytes = std::move(out.bytes);
    return true;
}
