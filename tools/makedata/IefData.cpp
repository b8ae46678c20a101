#include "IefData.h"

#include <cstdlib>
#include <sstream>

namespace {

struct Entry {
    std::string mesh;
    std::vector<std::string> materials;
};
struct Group {
    std::string name;
    std::vector<Entry> entries;
};
struct Set {
    int32_t value = 0;
    std::vector<Group> groups;
};
struct Block {
    int32_t index = 0;
    std::vector<Set> sets;
};

void Int(std::vector<uint8_t>& out, int32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}
void Str(std::vector<uint8_t>& out, const std::string& s) {
    Int(out, int32_t(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}

bool Number(const std::string& text, int32_t& out) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0') return false;
    out = int32_t(v);
    return true;
}

}  // namespace

bool MakeIefData(const std::string& source, std::vector<uint8_t>& bytes, std::string& err) {
    static const char* const kDefaultGroups[] = {"Upper Body", "Lower Body", "Glove", "Boots"};
    std::string header;
    std::vector<Block> blocks;
    std::istringstream lines(source);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string key, rest;
        words >> key;
        std::getline(words >> std::ws, rest);
        const std::string where = "line " + std::to_string(number) + ": ";
        if (key == "header") {
            header = rest;
        } else if (key == "container") {
            Block block;
            if (!Number(rest, block.index) || block.index < 0 || block.index > 15) {
                err = where + "container index 0-15 expected";
                return false;
            }
            blocks.push_back(block);
        } else if (key == "set") {
            Set set;
            if (blocks.empty() || !Number(rest, set.value)) {
                err = where + "set VALUE after a container expected";
                return false;
            }
            blocks.back().sets.push_back(set);
        } else if (key == "group") {
            if (blocks.empty() || blocks.back().sets.empty() || blocks.back().sets.back().groups.size() >= 4) {
                err = where + "at most four groups in a set";
                return false;
            }
            blocks.back().sets.back().groups.push_back(Group{rest, {}});
        } else if (key == "mesh") {
            if (blocks.empty() || blocks.back().sets.empty() || blocks.back().sets.back().groups.empty()) {
                err = where + "mesh outside a group";
                return false;
            }
            Entry entry;
            std::istringstream names(rest);
            names >> entry.mesh;
            for (std::string m; names >> m;) entry.materials.push_back(m);
            if (entry.mesh.empty()) {
                err = where + "mesh NAME expected";
                return false;
            }
            blocks.back().sets.back().groups.back().entries.push_back(entry);
        } else {
            err = where + "unknown keyword '" + key + "'";
            return false;
        }
    }
    if (blocks.size() > 16) {
        err = "at most 16 containers";
        return false;
    }
    bytes.clear();
    Str(bytes, header);
    Int(bytes, int32_t(blocks.size()));
    for (const Block& block : blocks) {
        Int(bytes, block.index);
        Int(bytes, int32_t(block.sets.size()));
        for (const Set& set : block.sets) {
            Int(bytes, set.value);
            for (size_t g = 0; g < 4; ++g) {
                const Group group = g < set.groups.size() ? set.groups[g] : Group{kDefaultGroups[g], {}};
                Str(bytes, group.name);
                Int(bytes, int32_t(group.entries.size()));
                for (const Entry& entry : group.entries) {
                    Str(bytes, entry.mesh);
                    Int(bytes, int32_t(entry.materials.size()));
                    for (const std::string& m : entry.materials) Str(bytes, m);
                }
            }
        }
    }
    return true;
}
