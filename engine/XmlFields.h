#pragma once
// XML text of an object's declared fields (its Describe list), and the way back. The text has no
// declaration, no indentation and no namespaces: one root element named after the type, one child
// element per field in declaration order, vectors as <x>, <y>, <z>, <w>, rotations as Euler degrees,
// enumerations by name, list entries as <item>. Numbers are written and read in one fixed form, whatever
// the process locale. References to scene objects are left out: they mean nothing outside the scene.
// Reading leaves a field that the text does not mention as it was.
#include "engine/Fields.h"

#include <string>
#include <string_view>

namespace engine {

// A struct or component with a Describe list, as opposed to an adapter that already wraps one.
template <class T>
concept PlainDescribable = Describable<T> && !std::is_base_of_v<StructAdapter, T>;

class XmlFields {
public:
    enum class Result { Read, Empty, Failed }; // Empty: the text holds no object (it was written for none)

    static std::string Write(const std::string& root, StructAdapter& fields);
    static std::string Write(Component& component) {
        detail::DescribedStruct<Component> a(component);
        return Write(component.TypeName(), a);
    }
    template <PlainDescribable T> static std::string Write(const std::string& root, T& value) {
        detail::DescribedStruct<T> a(value);
        return Write(root, a);
    }

    // A document whose root is another type, malformed XML or a value of the wrong form is Failed, with
    // the reason in error.
    static Result Read(std::string_view text, const std::string& root, StructAdapter& fields,
                       std::string* error = nullptr);
    static Result Read(std::string_view text, Component& component, std::string* error = nullptr) {
        detail::DescribedStruct<Component> a(component);
        return Read(text, component.TypeName(), a, error);
    }
    template <PlainDescribable T>
    static Result Read(std::string_view text, const std::string& root, T& value,
                       std::string* error = nullptr) {
        detail::DescribedStruct<T> a(value);
        return Read(text, root, a, error);
    }
};

} // namespace engine
