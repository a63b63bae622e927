#pragma once
// The part of a cat character (a shop item) that the cat's look needs: its id,
// which is also the name of its skin in the cat's skeleton.
#include <string>

namespace mivo {

struct CatSkin {
    std::string id;
};

}  // namespace mivo
