#pragma once
// Made by tools/cardtables/make_cardtables.py: the control kinds of the six card-table layouts
// ('b' button, 'i' image, 'x' box, 't' text box), one letter per control in layout order.
namespace kit {

constexpr const char* kStandGameNewKinds =
    "tbxxxbbbbbbxiiiiiiiiiixxxxxttttttttttbbbbbbbbbbbbbbbbbbbbbbbbbbiiiiibbbbbxxxxxbx"
    "xxbtttttttttttttxxxxxxtxxxxxxxxxxxxxxxttttxxxxxxxxxxxxxxxxxxxxiiiiitttttxxxxxbt";
constexpr const char* kStandGameKinds =
    "tbxxxbbbbbbxiiiiiiiiiixxxxxttttttttttbbbbbbbbbbbbbbbbbbbbbbbbbbiiiiibbbbbxxxxxbx"
    "xxbtttttttttttttxxxxxxtxxxxxxxxxxxxxxxttttxxxxxxxxxxxxxxxxxxxxiiiiitttttxxxxx";
constexpr const char* kDogGameNewKinds =
    "tbxxxbbbbbbxiiiiiiiiiixxxxxttttttttttbbiiiiibbbbbtttttttttttttxxxxxxxxxxxxxxxttt"
    "ttttttttttttbbxbbbbxxxxxxxxxxxiiiiitxxxxxxxxxxxxxxxttttxxxxxxxxxxxxxxxxxxxxxxxxx"
    "xxxxxxiiiiitttttxxxxxbt";
constexpr const char* kDogGameKinds =
    "tbxxxbbbbbbxiiiiiiiiiixxxxxttttttttttbbiiiiibbbbbtttttttttttttxxxxxxxxxxxxxxxttt"
    "ttttttttttttbbxbbbbxxxxxxxxxxxiiiiitxxxxxxxxxxxxxxxttttxxxxxxxxxxxxxxxxxxxxxxxxx"
    "xxxxxxiiiiitttttxxxxx";
constexpr const char* k20DogGameNewKinds =
    "tbxxxbbbbbbxiiiiiiiiiixxxxxttttttttttbbiiiiibbbbbtttttttttttttxxxxxxxxxxxxxxxttt"
    "ttttttttttttbbxxbbbxxxxxxxxxxxiiiiitxxxxxxxxxxxxxxxttttxxxxxxxxxxxxxxxxxxxxxxxxx"
    "xxxxxxiiiiitttttxxxxxbt";
constexpr const char* k20DogGameKinds =
    "tbxxxbbbbbbxiiiiiiiiiixxxxxttttttttttbbiiiiibbbbbtttttttttttttxxxxxxxxxxxxxxxttt"
    "ttttttttttttbbxxbbbxxxxxxxxxxxiiiiitxxxxxxxxxxxxxxxttttxxxxxxxxxxxxxxxxxxxxxxxxx"
    "xxxxxxiiiiitttttxxxxx";

}  // namespace kit
