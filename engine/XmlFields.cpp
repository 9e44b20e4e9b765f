/*
 * Turns a set of described fields into XML text and back. Writing and reading both drive the same
 * Describe call, once with a visitor that appends an element per field and once with a visitor
 * that looks elements up by name, so the order of elements matters only inside lists. Each visitor
 * keeps a current node that nested values move down and put back afterwards. An element absent
 * from the text leaves its field as it was, and a value that does not parse fails the read only
 * after every field has been visited.
 */
#include "engine/XmlFields.h"

#include <pugixml.hpp>

#include <charconv>
#include <sstream>

namespace engine {

namespace {

// List entries come with an empty name and become "item", the very name the reader collects; the
// two must stay the same.
const char* ElementName(const char* name) {
    return name && *name ? name : "item";
}

// For floats to_chars gives the shortest text that parses back to the same value, whatever the
// locale.
template <class T> std::string Number(T v) {
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

// Text of nothing but blanks has no first character to find and gives an empty string; " 12\n"
// gives "12".
std::string Trimmed(const char* s) {
    std::string t = s;
    size_t b = t.find_first_not_of(" \t\r\n");
    size_t e = t.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? "" : t.substr(b, e - b + 1);
}

// The whole string must be used up: "12px" stops at the p and fails, as does "3.5" for an int. On
// failure out keeps its value.
template <class T> bool ParseNumber(const std::string& s, T& out) {
    T v{};
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || s.empty()) return false;
    out = v;
    return true;
}

class Writer final : public FieldVisitor {
public:
    explicit Writer(pugi::xml_node root) : node_(root) {}

    void Visit(const char* n, bool& v) override { Text(n, v ? "true" : "false"); }
    void Visit(const char* n, int& v) override { Text(n, Number(v)); }
    void Visit(const char* n, float& v) override { Text(n, Number(v)); }
    void Visit(const char* n, std::string& v) override { Text(n, v); }
    // The vector is handed on as an array starting at x, so its members must lie in axis order
    // without gaps.
    void Visit(const char* n, Vec2& v) override { Components(n, &v.x, 2); }
    void Visit(const char* n, Vec3& v) override { Components(n, &v.x, 3); }
    void Visit(const char* n, Vec4& v) override { Components(n, &v.x, 4); }
    void Visit(const char* n, Quat& v) override {
        Vec3 e = math::EulerAngles(v);
        Components(n, &e.x, 3);
    }
    void Visit(const char* n, TemplateRef& v) override { Text(n, v.name); }
    void VisitObjectRef(const char*, Handle<GameObject>&) override {}
    void VisitComponentRef(const char*, ComponentRefAdapter&) override {}
    // A value without a name, such as -1 or 3 among three names, is written as its number, which
    // the reader accepts in turn.
    void VisitEnum(const char* n, int& v, const std::vector<std::string>& names) override {
        bool named = v >= 0 && static_cast<size_t>(v) < names.size();
        Text(n, named ? names[static_cast<size_t>(v)] : Number(v));
    }
    void VisitList(const char* n, ListAdapter& v) override {
        Nested(n, [&] {
            for (size_t i = 0; i < v.Size(); ++i)
                v.VisitElement(i, *this);
        });
    }
    void VisitStruct(const char* n, StructAdapter& v) override {
        Nested(n, [&] { v.Describe(*this); });
    }

private:
    void Text(const char* n, const std::string& value) {
        node_.append_child(ElementName(n)).append_child(pugi::node_pcdata).set_value(value.c_str());
    }
    void Components(const char* n, float* values, int count) {
        static const char* const axes[] = {"x", "y", "z", "w"};
        Nested(n, [&] {
            for (int i = 0; i < count; ++i)
                Text(axes[i], Number(values[i]));
        });
    }
    // Everything body writes lands inside the new element; without the restore the next sibling
    // field would end up in it too.
    template <class F> void Nested(const char* n, F&& body) {
        pugi::xml_node outer = node_;
        node_ = outer.append_child(ElementName(n));
        body();
        node_ = outer;
    }

    pugi::xml_node node_;
};

class Reader final : public FieldVisitor {
public:
    explicit Reader(pugi::xml_node root) : node_(root) {}
    const std::string& error() const { return error_; }

    void Visit(const char* n, bool& v) override {
        Value(n, [&](const std::string& s) {
            if (s != "true" && s != "false") return false;
            v = s == "true";
            return true;
        });
    }
    void Visit(const char* n, int& v) override {
        Value(n, [&](const std::string& s) { return ParseNumber(s, v); });
    }
    void Visit(const char* n, float& v) override {
        Value(n, [&](const std::string& s) { return ParseNumber(s, v); });
    }
    void Visit(const char* n, std::string& v) override {
        // Strings bypass Value and its trimming, since blanks at either end belong to them. An
        // empty element gives an empty string.
        if (pugi::xml_node e = Find(n)) v = e.text().get();
    }
    void Visit(const char* n, Vec2& v) override { Components(n, &v.x, 2); }
    void Visit(const char* n, Vec3& v) override { Components(n, &v.x, 3); }
    void Visit(const char* n, Vec4& v) override { Components(n, &v.x, 4); }
    void Visit(const char* n, Quat& v) override {
        // Starting from the present angles lets a missing axis keep its value: with only y in the
        // text, x and z stay.
        Vec3 e = math::EulerAngles(v);
        if (Components(n, &e.x, 3)) v = math::Euler(e);
    }
    void Visit(const char* n, TemplateRef& v) override { Visit(n, v.name); }
    void VisitObjectRef(const char*, Handle<GameObject>&) override {}
    void VisitComponentRef(const char*, ComponentRefAdapter&) override {}
    void VisitEnum(const char* n, int& v, const std::vector<std::string>& names) override {
        Value(n, [&](const std::string& s) {
            for (size_t i = 0; i < names.size(); ++i)
                if (names[i] == s) return (v = static_cast<int>(i)), true;
            // No name matched, so the text must be a whole number, which is taken without a range
            // check.
            return ParseNumber(s, v);
        });
    }
    void VisitList(const char* n, ListAdapter& v) override {
        pugi::xml_node list = Find(n);
        // A missing list keeps its entries, while one present without items is resized to zero.
        if (!list) return;
        std::vector<pugi::xml_node> items;
        for (pugi::xml_node item : list.children("item"))
            items.push_back(item);
        v.Resize(items.size());
        pugi::xml_node outer = node_;
        for (size_t i = 0; i < items.size(); ++i) {
            // Set anew on each pass, because a list nested in the entry leaves its own last item
            // here.
            item_ = items[i];
            v.VisitElement(i, *this);
        }
        node_ = outer;
    }
    void VisitStruct(const char* n, StructAdapter& v) override {
        pugi::xml_node e = Find(n);
        if (!e) return;
        pugi::xml_node outer = node_;
        node_ = e;
        v.Describe(*this);
        node_ = outer;
    }

private:
    // A list entry is visited with an empty name; the list has already chosen its element.
    pugi::xml_node Find(const char* n) const { return n && *n ? node_.child(n) : item_; }

    template <class F> void Value(const char* n, F&& parse) {
        pugi::xml_node e = Find(n);
        if (!e) return;
        std::string s = Trimmed(e.text().get());
        // Only the first failure is kept, and the visit goes on. An empty element fails for
        // numbers and bools.
        if (!parse(s) && error_.empty()) error_ = "<" + std::string(e.name()) + "> cannot hold '" + s + "'";
    }

    // True means the element was there, even if one of its axes did not parse.
    bool Components(const char* n, float* values, int count) {
        static const char* const axes[] = {"x", "y", "z", "w"};
        pugi::xml_node e = Find(n);
        if (!e) return false;
        pugi::xml_node outer = node_;
        node_ = e;
        for (int i = 0; i < count; ++i)
            Visit(axes[i], values[i]);
        node_ = outer;
        return true;
    }

    pugi::xml_node node_;
    pugi::xml_node item_;
    std::string error_;
};

XmlFields::Result Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return XmlFields::Result::Failed;
}

} // namespace

std::string XmlFields::Write(const std::string& root, StructAdapter& fields) {
    pugi::xml_document doc;
    Writer writer(doc.append_child(root.c_str()));
    fields.Describe(writer);
    std::ostringstream out;
    // Raw format adds no indentation or line breaks, so the text holds no blanks beyond those of
    // the values.
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

XmlFields::Result XmlFields::Read(std::string_view text, const std::string& root, StructAdapter& fields,
                                  std::string* error) {
    // Blank text is reported apart from a failure, with fields and error untouched.
    if (Trimmed(std::string(text).c_str()).empty()) return Result::Empty;
    pugi::xml_document doc;
    // Whitespace and carriage returns inside strings are data, so neither is normalised away.
    unsigned options = (pugi::parse_default | pugi::parse_ws_pcdata) & ~pugi::parse_eol;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    if (!parsed)
        return Fail(error, std::string("malformed XML at byte ") + std::to_string(parsed.offset) + ": " +
                               parsed.description());
    pugi::xml_node top = doc.document_element();
    if (root != top.name())
        return Fail(error, "the text holds a <" + std::string(top.name()) + ">, not a <" + root + ">");
    Reader reader(top);
    fields.Describe(reader);
    // By now the fields that did parse have been overwritten, so a failed read can leave the
    // target partly changed.
    if (!reader.error().empty()) return Fail(error, reader.error());
    return Result::Read;
}

} // namespace engine
