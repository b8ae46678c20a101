// A player figure made from a few lines of proportions and colours: the generator writes the text
// sources of its skeleton, body meshes, materials, animations and bundle (the formats of main.cpp),
// and the one-colour textures its materials name.
//
// data/model/<folder>/figure/<name>.txt, one keyword a line:
//   bundle NAME            the bundle's file stem (NAME.qbf, the Player.bin FileName)
//   mesh CODE              the race-and-sex letters of its default mesh names (C_CODE_BODY01.QMF ...)
//   height F               overall size against the sample human male (1.0 stands 180 high)
//   build F                width of the shoulders, limbs and trunk (1.0 the human male's)
//   head F                 size of the head
//   hips F                 width of the hips against the shoulders (a woman's are wider)
//   skin|hair|cloth|legs|eyes R G B     the colours
//   hairstyle short|long|bald
//   ears none|round|pointed|long [LENGTH]
//   horns LENGTH R G B     two horns rising back from the brow
//   wings SPAN R G B       two wings spread from the shoulder blades
//   tail LENGTH R G B      a tail from the small of the back
//   weapon MESH            a weapon mesh of the folder (put on by the equipment), on the sword hand
//   bow R G B              a bow held in the left hand (part of the hands' mesh)
//   actor player|monster   the animation names of the bundle: a player's (the default) or a
//                          monster's (its attacks shots when it holds a bow)
// Lines starting with "#" and blank lines are skipped.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace figure {

// kSequence: texture-sequence lists, which only files give.
enum class Kind { kMaterial, kSkeleton, kAnimation, kMesh, kBundle, kSequence };

struct Source {
    Kind kind;
    std::string stem;      // the output's file stem
    std::string text;      // in the source format of its kind
    std::string skeleton;  // a mesh's own skeleton (stem), whose rest pose places its influences
};

struct Texture {
    std::string file;  // in the folder's texture folder
    uint8_t red, green, blue;
};

// The figure's sources and textures; false with the error naming the file and line.
bool Make(const std::filesystem::path& file, std::vector<Source>& sources, std::vector<Texture>& textures,
          std::string& error);

// The animation names a player's actor plays and the generated clip each is made from: every
// state's animation and the attack set of every weapon kind.
struct Clip {
    std::string name;  // the bundle's animation name
    const char* clip;  // the generated clip's suffix
};
const std::vector<Clip>& PlayerClips();
// A monster's: its states and its two attacks.
const std::vector<Clip>& MonsterClips(bool archer);

}  // namespace figure
