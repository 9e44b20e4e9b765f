#pragma once
#include "engine/Fields.h"

#include <string>

namespace curator {

// One quotation of the loading screen and who said it.
struct Quote {
    std::string author;
    std::string quote;
    void Describe(engine::FieldVisitor& v) {
        v.Field("author", author);
        v.Field("quote", quote);
    }
};

} // namespace curator
