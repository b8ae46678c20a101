// The quest data files ("quest.bin", "questAch.bin") from SRC_DIR/quest/<name>.tsv: one record per
// line with its plain fields, written in the newest file version with no rate block flag and no
// objectives, reward items or schedule (those fields are written empty).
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

}  // namespace

bool MakeQuestData(const std::string& tsv, int kind, std::vector<uint8_t>& bytes, std::string& err) {
    std::istringstream in(tsv);
    std::string line;
    bool header = false;
    std::vector<std::vector<std::string>> rows;
    const size_t columns = kind == 1 ? 14 : 13;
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
        for (size_t i = 12; i < columns; ++i)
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
            out.Int(uint32_t(-1), 4);  // reward item: none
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
        out.Zeros(8);               // extra value, reward choice count
        out.Zeros(2 * 4);           // no reward items, item counts, texts, objectives
        out.Int(uint64_t(num(c[9])), 4);
        out.Zeros(1 + 16 + 16);     // extra byte, two blocks
        out.Zeros(4 + 24);          // no requirements, complete action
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
        out.Zeros(1 + 3 + 39);
    }
    bytes = std::move(out.bytes);
    return true;
}
