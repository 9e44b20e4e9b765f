/*
 * Turns JSON scenes and templates into live objects and components, and live objects back into
 * JSON. A build has two passes inside one world batch: Builder first creates the whole tree and
 * queues the JSON of its components, then reads the queued fields, because a reference may name an
 * object that comes later in the file. Copying a live object takes the same road: it is written to
 * JSON in memory and built again, with references that leave the tree carried in a side list.
 * Errors travel as exceptions inside and become a LoadResult, an error string or a null pointer at
 * the public functions, after whatever was created has been destroyed. Parsed templates stay in a
 * cache that queued fields point into, so it must not be cleared during a build.
 */
#include "engine/SceneIO.h"

#include "engine/Assets.h"
#include "engine/ComponentRegistry.h"
#include "engine/Layers.h"
#include "engine/World.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

namespace engine {

using nlohmann::json;

namespace {

// An error whose text already says which file or template it concerns. LoadSceneJson relies on
// this: it passes these on as they are and puts its label in front of other exceptions.
struct SceneError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Limits of what a file may ask for. The game's own content stays far inside them (18 levels of JSON,
// 12 of objects with templates); past them the loader, the JSON library and the error messages would
// all recurse without bound on a hostile file.
constexpr int kMaxJsonDepth = 100;
// Counted over the whole build, unlike the JSON depth, which is checked file by file: templates
// that place templates could otherwise nest without end although their files are shallow.
constexpr int kMaxObjectDepth = 64;
// 64 shifted left by 20 is 67108864 bytes, that is 64 MiB; ReadText shifts back by 20 to print the
// number.
constexpr size_t kMaxFileBytes = 64u << 20;
// A message names the file and the place and shows only the start of the offending value.
constexpr size_t kMaxQuoted = 60;
// Applied to the finished text in Failed, since the parts of a message (file, object path,
// template chain) are cut one by one and can still add up.
constexpr size_t kMaxMessage = 600;

// The first `limit` bytes, never ending inside a UTF-8 sequence, with "..." when something was cut.
std::string Cut(std::string_view s, size_t limit = kMaxQuoted) {
    // The limit must be at least 3, the room for the dots; the calls here pass 60 or more. With a
    // limit of 60, a 61-byte ASCII string becomes its first 57 bytes and "...", 60 in all.
    if (s.size() <= limit) return std::string(s);
    size_t end = limit - 3;
    // A byte of the form 10xxxxxx continues a UTF-8 character. Stepping back until s[end] is not
    // one puts the cut just before the start of a character, so a split character is dropped
    // whole.
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80)
        --end;
    return std::string(s.substr(0, end)) + "...";
}

std::string Quote(std::string_view s) {
    return "'" + Cut(s) + "'";
}

// Template names are file names under templates/, possibly in sub-folders: nothing that climbs out
// of the folder or starts from the file system's root.
bool IsTemplateName(const std::string& name) {
    if (name.empty() || name.size() > 200) return false;
    size_t start = 0;
    // Uses <= so that the empty part after a trailing slash is looked at too: "a/" gives "a" and
    // then, with start at 2, an empty part, which is refused. A leading or doubled slash fails in
    // the same way.
    while (start <= name.size()) {
        size_t end = std::min(name.find('/', start), name.size());
        std::string_view part(name.data() + start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.' && c != ' ')
                return false;
        start = end + 1;
    }
    return true;
}

// Checks the name again itself, so no caller can build a path from a name that leaves the
// templates folder.
std::string TemplatePath(const std::string& name) {
    if (!IsTemplateName(name))
        throw SceneError("bad template name " + Quote(name) +
                         " (letters, digits, '_', '-', '.', and '/' between folder names)");
    return Assets::Path("templates/" + name + ".json");
}

// Whole numbers of the int fields: integers in range, or floats that hold one exactly (5.0).
std::optional<int> AsInt(const json& j) {
    // Must come before the signed case: the library's is_number_integer is also true for unsigned
    // values, and a large one read as int64_t would turn negative and could land in range.
    if (j.is_number_unsigned()) {
        uint64_t u = j.get<uint64_t>();
        if (u <= static_cast<uint64_t>(INT_MAX)) return static_cast<int>(u);
        return std::nullopt;
    }
    if (j.is_number_integer()) {
        int64_t i = j.get<int64_t>();
        if (i >= INT_MIN && i <= INT_MAX) return static_cast<int>(i);
        return std::nullopt;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // The range is tested before the cast, because converting a double that does not fit an
        // int is undefined. So 5.0 gives 5, while 5.5 and 3e9 give nothing.
        if (std::isfinite(d) && d == std::trunc(d) && d >= INT_MIN && d <= INT_MAX)
            return static_cast<int>(d);
    }
    return std::nullopt;
}

// Numbers of the float fields: anything a float can hold. JSON text has no infinity or NaN, so those
// come only from copying an object whose float holds one, and are kept as they are.
std::optional<float> AsFloat(const json& j) {
    if (!j.is_number()) return std::nullopt;
    double d = j.get<double>();
    // Narrowing a finite double beyond the float range is undefined, so 1e39 is refused here.
    // Infinity and NaN skip the test and convert as they are.
    if (std::isfinite(d) && std::fabs(d) > FLT_MAX) return std::nullopt;
    return static_cast<float>(d);
}

// How reference strings in one file are turned into objects.
struct RefScope {
    // When world and root are both null the scope is still open: Builder::Build then makes the
    // object it is creating the root. A scene sets world alone, so its paths start from the whole
    // scene.
    World* world = nullptr;
    GameObject* root = nullptr;                      // template root, or nullptr for scene-wide paths
    const std::vector<Object*>* externals = nullptr; // "@k" entries of a copy

    // Null means "not an external", and the callers then try the string as a path. Outside a copy
    // externals is null, so a string starting with '@' is an ordinary path there.
    Object* ResolveExternal(const std::string& s) const {
        if (!externals || s.size() < 2 || s[0] != '@') return nullptr;
        size_t k = std::stoul(s.substr(1));
        return k < externals->size() ? (*externals)[k] : nullptr;
    }
    GameObject* ResolvePath(const std::string& s) const {
        // "/Game/Player" names an object of the whole scene, also from inside a template.
        if (!s.empty() && s[0] == '/')
            return world ? world->Find(s.substr(1)) : World::Current()->Find(s.substr(1));
        // Inside a template or a copy, "." and the empty string mean the root itself, and other
        // paths are looked up from it. That keeps two instances of one template from reaching into
        // each other.
        if (root) return s == "." || s.empty() ? root : root->Find(s);
        return world->Find(s);
    }
};

// One component whose fields wait for the second pass. `fields` points into the JSON being built,
// which must therefore stay alive and unchanged until ReadFields is done. The file name is a copy,
// because the builder's current one changes as templates open and close.
struct PendingFields {
    Component* component;
    const json* fields;
    RefScope scope;
    std::string file;
};

// Writes no more of a value than a message shows: a value nested or sized without bound costs
// nothing to describe.
void AppendBrief(const json& j, std::string& out, size_t limit) {
    // The limit is a stopping point, not an exact length: one piece may run past it, and Describe
    // trims the result. Each level adds a bracket before going deeper, so the recursion ends after
    // at most `limit` levels.
    if (out.size() >= limit) return;
    if (j.is_array() || j.is_object()) {
        out += j.is_array() ? '[' : '{';
        bool first = true;
        for (auto it = j.begin(); it != j.end() && out.size() < limit; ++it) {
            if (!first) out += ", ";
            first = false;
            if (j.is_object())
                out += json(Cut(it.key(), limit)).dump(-1, ' ', false, json::error_handler_t::replace) + ": ";
            AppendBrief(*it, out, limit);
        }
        out += j.is_array() ? ']' : '}';
    } else if (j.is_string()) {
        // Cutting before dumping avoids escaping a huge string for a short message. The replace
        // handler matters because dump otherwise throws on invalid UTF-8, which would hide the
        // error being reported.
        out += json(Cut(j.get_ref<const std::string&>(), limit))
                   .dump(-1, ' ', false, json::error_handler_t::replace);
    } else {
        out += j.dump();
    }
}

std::string Describe(const json& j) {
    std::string s;
    AppendBrief(j, s, kMaxQuoted);
    return Cut(s);
}

// Fills a component's declared fields from JSON. Describe calls one Visit per field; the stack
// follows it into lists and structs, giving lookups their current node and errors their full path.
// A failure throws with the stack left as it is, so a reader is not used again after one.
class JsonFieldReader final : public FieldVisitor {
public:
    JsonFieldReader(const json& node, const RefScope& scope, std::string where)
        : scope_(scope), where_(std::move(where)) {
        stack_.push_back({&node, {}, {}});
    }

    // Has to run after Describe: what counts as known is what Get recorded in `seen` while the
    // fields were visited. The current node must be an object, which the callers check beforehand.
    void CheckUnknown(const std::set<std::string>& allowed) {
        auto& top = stack_.back();
        for (auto it = top.node->begin(); it != top.node->end(); ++it)
            if (!top.seen.count(it.key()) && !allowed.count(it.key()))
                Fail(Cut(it.key()), "unknown field (not declared by the component)");
    }

    // As in the other visits below, a field absent from the JSON leaves v untouched, so the value
    // the component was constructed with remains.
    void Visit(const char* n, bool& v) override {
        if (auto* j = Get(n)) v = j->is_boolean() ? j->get<bool>() : Bad<bool>(n, *j, "true or false");
    }
    void Visit(const char* n, int& v) override {
        if (auto* j = Get(n)) {
            auto i = AsInt(*j);
            v = i ? *i : Bad<int>(n, *j, "a whole number from -2147483648 to 2147483647");
        }
    }
    void Visit(const char* n, float& v) override {
        if (auto* j = Get(n)) {
            auto f = AsFloat(*j);
            v = f ? *f : Bad<float>(n, *j, j->is_number() ? "a number a float can hold" : "a number");
        }
    }
    void Visit(const char* n, std::string& v) override {
        if (auto* j = Get(n))
            v = j->is_string() ? j->get<std::string>() : Bad<std::string>(n, *j, "a string");
    }
    void Visit(const char* n, Vec2& v) override {
        if (auto* j = Get(n)) {
            auto a = Numbers(n, *j, 2, 2);
            v = Vec2(a[0], a[1]);
        }
    }
    void Visit(const char* n, Vec3& v) override {
        if (auto* j = Get(n)) {
            auto a = Numbers(n, *j, 3, 3);
            v = Vec3(a[0], a[1], a[2]);
        }
    }
    void Visit(const char* n, Vec4& v) override {
        auto* j = Get(n);
        if (!j) return;
        if (j->is_string()) {
            v = ParseColor(n, j->get<std::string>());
            return;
        }
        auto a = Numbers(n, *j, 3, 4);
        // Three numbers mean an opaque colour or a w of 1: [0.5, 0, 0] is read as (0.5, 0, 0, 1).
        v = Vec4(a[0], a[1], a[2], a.size() > 3 ? a[3] : 1.0f);
    }
    void Visit(const char* n, Quat& v) override {
        auto* j = Get(n);
        if (!j) return;
        auto a = Numbers(n, *j, 3, 4);
        // The count picks the meaning: three numbers are Euler angles, four are a quaternion.
        if (a.size() == 3) {
            v = math::Euler({a[0], a[1], a[2]});
            return;
        }
        // JSON holds x, y, z, w, but the constructor takes w first; JsonFieldWriter writes the
        // same x, y, z, w order.
        Quat q(a[3], a[0], a[1], a[2]);
        // A copy takes the value exactly as it was; a file's must be a rotation.
        if (scope_.externals) {
            v = q;
            return;
        }
        float length = glm::length(q);
        // Written as !(length > ...) so that a NaN length fails too. Other quaternions are scaled
        // to unit length: [0, 0, 0, 2] has length 2 and becomes [0, 0, 0, 1].
        if (!(length > 1e-6f) || !std::isfinite(length)) Fail(n, "a rotation quaternion must have a length");
        v = q / length;
    }
    void Visit(const char* n, TemplateRef& v) override {
        auto* j = Get(n);
        if (!j) return;
        if (j->is_null()) {
            v.name.clear();
            return;
        }
        // The int is arbitrary. Bad always throws, and its type matters only where the call stands
        // in an expression that yields a value.
        if (!j->is_string()) Bad<int>(n, *j, "a template name");
        std::string name = j->get<std::string>();
        if (!IsTemplateName(name)) Fail(n, "bad template name " + Quote(name));
        std::error_code ec;
        // Looks for the file now, so that a misspelled name fails the load instead of the first
        // attempt to place the template. Its content is not read here.
        if (!std::filesystem::is_regular_file(TemplatePath(name), ec))
            Fail(n, "no template named " + Quote(name) + " under assets/templates");
        v.name = std::move(name);
    }
    void VisitObjectRef(const char* n, Handle<GameObject>& v) override {
        auto* j = Get(n);
        if (!j) return;
        if (j->is_null()) {
            v.reset();
            return;
        }
        if (!j->is_string()) Bad<int>(n, *j, "an object path");
        std::string s = j->get<std::string>();
        // Externals go first: "@0" stands for a live object outside the copied tree and must not
        // be looked up as a path.
        if (Object* ext = scope_.ResolveExternal(s)) {
            v = Handle<GameObject>(dynamic_cast<GameObject*>(ext));
            return;
        }
        GameObject* o = scope_.ResolvePath(s);
        if (!o) Fail(n, "dangling reference: no object at " + Quote(s));
        v = Handle<GameObject>(o);
    }
    void VisitComponentRef(const char* n, ComponentRefAdapter& v) override {
        auto* j = Get(n);
        if (!j) return;
        if (j->is_null()) {
            v.Assign(nullptr);
            return;
        }
        if (!j->is_string()) Bad<int>(n, *j, "an object path");
        std::string s = j->get<std::string>();
        if (Object* ext = scope_.ResolveExternal(s)) {
            if (auto* c = dynamic_cast<Component*>(ext); c && v.Assign(c)) return;
            Fail(n, "copied reference lost its component");
        }
        GameObject* o = scope_.ResolvePath(s);
        if (!o) Fail(n, "dangling reference: no object at " + Quote(s));
        // The path names an object, not a component, so the reference goes to the first component
        // in the object's order that the adapter accepts. With several of a fitting type, their
        // order decides.
        for (auto& c : o->components())
            if (v.Assign(c.get())) return;
        Fail(n, "the object at " + Quote(s) + " has no component of the field's type");
    }
    // Accepts a name or its index. For a light's type, "Spot" and 1 both give 1, while 3 is
    // refused because there are three names. An enumeration without names takes any whole number
    // an int can hold.
    void VisitEnum(const char* n, int& v, const std::vector<std::string>& names) override {
        auto* j = Get(n);
        if (!j) return;
        // By number only within the names, when the enumeration has them.
        if (auto i = AsInt(*j); i && (names.empty() || (*i >= 0 && static_cast<size_t>(*i) < names.size()))) {
            v = *i;
            return;
        }
        if (j->is_string())
            for (size_t i = 0; i < names.size(); ++i)
                if (names[i] == j->get<std::string>()) {
                    v = static_cast<int>(i);
                    return;
                }
        std::string allowed;
        for (auto& s : names)
            allowed += (allowed.empty() ? "" : ", ") + s;
        Bad<int>(n, *j, "one of: " + (allowed.empty() ? std::string("a whole number") : allowed));
    }
    void VisitList(const char* n, ListAdapter& v) override {
        auto* j = Get(n);
        if (!j) return;
        if (!j->is_array()) Bad<int>(n, *j, "a list");
        // The list takes the length found in the JSON, so elements it had before do not survive
        // beyond that length, and an empty list empties it.
        v.Resize(j->size());
        for (size_t i = 0; i < j->size(); ++i) {
            // The element becomes a level of its own, labelled like "points[2]". A visit with an
            // empty name then reads the element itself, and an error in a struct's x is reported
            // at "points[2].x".
            stack_.push_back({&(*j)[i], {}, std::string(n) + "[" + std::to_string(i) + "]"});
            v.VisitElement(i, *this);
            stack_.pop_back();
        }
    }
    void VisitStruct(const char* n, StructAdapter& v) override {
        auto* j = Get(n);
        if (!j) return;
        if (!j->is_object()) Bad<int>(n, *j, "an object of fields");
        stack_.push_back({j, {}, n}); // a list element: the list level holds the label
        v.Describe(*this);
        // Runs while the struct's level is still on top, so it compares the struct's keys with the
        // fields its own Describe asked for. Nothing extra is allowed, unlike at component level.
        CheckUnknown({});
        stack_.pop_back();
    }

private:
    // One step of nesting. `node` is borrowed from the JSON being read, and `seen` holds the keys
    // asked for at this level, so equal names in different structs do not mix.
    struct Level {
        const json* node;
        std::set<std::string> seen;
        std::string label;
    };

    const json* Get(const char* n) {
        auto& top = stack_.back();
        // An empty name means the node itself, which is how list elements are read. It has no key
        // to record in `seen`.
        if (!n[0]) return top.node;
        if (!top.node->is_object()) return nullptr;
        auto it = top.node->find(n);
        if (it == top.node->end()) return nullptr;
        top.seen.insert(n);
        return &*it;
    }
    [[noreturn]] void Fail(const std::string& field, const std::string& what) {
        std::string path;
        // Levels without a label are left out of the path: the component's top level, and a struct
        // inside a list, whose element level already carries the label.
        for (auto& l : stack_)
            if (!l.label.empty()) path += (path.empty() ? "" : ".") + l.label;
        if (!field.empty()) path += (path.empty() ? "" : ".") + field;
        throw SceneError(where_ + ", field '" + path + "': " + what);
    }
    template <class T> T Bad(const char* n, const json& j, const std::string& expected) {
        Fail(n, "expected " + expected + ", found " + Describe(j));
    }
    std::vector<float> Numbers(const char* n, const json& j, size_t lo, size_t hi) {
        if (!j.is_array() || j.size() < lo || j.size() > hi)
            Fail(n, "expected a list of " + std::to_string(lo) +
                        (hi > lo ? " or " + std::to_string(hi) : "") + " numbers, found " + Describe(j));
        std::vector<float> out;
        for (auto& e : j) {
            auto f = AsFloat(e);
            if (!f) Fail(n, "expected numbers a float can hold, found " + Describe(j));
            out.push_back(*f);
        }
        return out;
    }
    Vec4 ParseColor(const char* n, const std::string& s) {
        // Starts at index 1 to skip the '#', which is tested on the next line together with the
        // length.
        bool hex = s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' && hex) {
            unsigned long v = std::stoul(s.substr(1), nullptr, 16);
            // Six digits get an opaque alpha, so both forms unpack alike: "#ff8000" becomes
            // 0xff8000ff, that is red 1, green 128/255 or about 0.5, blue 0 and alpha 1.
            if (s.size() == 7) v = (v << 8) | 0xff;
            return Vec4(((v >> 24) & 255) / 255.0f, ((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f,
                        (v & 255) / 255.0f);
        }
        Fail(n, "expected a colour [r,g,b(,a)] or \"#rrggbb\", found " + Describe(json(s)));
    }

    RefScope scope_;
    std::string where_;
    std::vector<Level> stack_;
};

// Writes declared fields; how a reference is spelled is up to the caller.
class JsonFieldWriter final : public FieldVisitor {
public:
    using RefName = std::function<json(Object* target, GameObject* owner)>;
    // The top of the stack is the JSON node now being written. The writer keeps a pointer to
    // `out`, which has to outlive it.
    JsonFieldWriter(json& out, RefName refName) : refName_(std::move(refName)) { stack_.push_back(&out); }

    void Visit(const char* n, bool& v) override { Put(n, v); }
    void Visit(const char* n, int& v) override { Put(n, v); }
    void Visit(const char* n, float& v) override { Put(n, v); }
    void Visit(const char* n, std::string& v) override { Put(n, v); }
    void Visit(const char* n, Vec2& v) override { Put(n, json::array({v.x, v.y})); }
    void Visit(const char* n, Vec3& v) override { Put(n, json::array({v.x, v.y, v.z})); }
    void Visit(const char* n, Vec4& v) override { Put(n, json::array({v.x, v.y, v.z, v.w})); }
    void Visit(const char* n, Quat& v) override { Put(n, json::array({v.x, v.y, v.z, v.w})); }
    void Visit(const char* n, TemplateRef& v) override { Put(n, v.name.empty() ? json() : json(v.name)); }
    void VisitObjectRef(const char* n, Handle<GameObject>& v) override {
        GameObject* o = v.get();
        // The object is both target and owner; for a component the owner is its game object. The
        // callback spells a path from the owner but may carry the exact target across.
        Put(n, o ? refName_(o, o) : json());
    }
    void VisitComponentRef(const char* n, ComponentRefAdapter& v) override {
        Component* c = v.Get();
        Put(n, c ? refName_(c, &c->gameObject()) : json());
    }
    void VisitEnum(const char* n, int& v, const std::vector<std::string>& names) override {
        // A value without a name is kept as its number, so it is not lost in the output.
        if (v >= 0 && static_cast<size_t>(v) < names.size())
            Put(n, names[static_cast<size_t>(v)]);
        else
            Put(n, v);
    }
    void VisitList(const char* n, ListAdapter& v) override {
        json arr = json::array();
        for (size_t i = 0; i < v.Size(); ++i) {
            json element;
            // The element is a local whose address stays on the stack only while it is filled. It
            // must be popped before the move into the array, or later writes would go to a
            // moved-from value.
            stack_.push_back(&element);
            v.VisitElement(i, *this);
            stack_.pop_back();
            arr.push_back(std::move(element));
        }
        Put(n, std::move(arr));
    }
    void VisitStruct(const char* n, StructAdapter& v) override {
        json obj = json::object();
        stack_.push_back(&obj);
        v.Describe(*this);
        stack_.pop_back();
        Put(n, std::move(obj));
    }

private:
    void Put(const char* n, json v) {
        // Mirrors JsonFieldReader::Get: a named value becomes a key of the current object, and an
        // empty name replaces the current node, which is how a list element gets its value.
        if (n[0])
            (*stack_.back())[n] = std::move(v);
        else
            *stack_.back() = std::move(v);
    }
    RefName refName_;
    std::vector<json*> stack_;
};

// Keys outside this set are errors, so a misspelled one is reported rather than ignored. A new
// object key must be added here as well as read in Build.
const std::set<std::string> kObjectKeys = {"name",     "tag",   "layer",      "active",   "position",
                                           "rotation", "scale", "components", "children", "template"};

// A std::map, because its elements stay where they are when others are inserted. TemplateJson
// hands out references, and queued fields point into them while further templates are loaded.
std::map<std::string, json>& templateCache() {
    static std::map<std::string, json> cache;
    return cache;
}

std::string ReadText(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    auto status = fs::status(path, ec);
    if (!fs::exists(status)) throw SceneError(path + ": no such file");
    if (fs::is_directory(status)) throw SceneError(path + ": a folder, not a JSON file");
    // Refuses things such as pipes and devices, whose reading may block or not end and which have
    // no useful size to check.
    if (!fs::is_regular_file(status)) throw SceneError(path + ": not a regular file");
    auto size = fs::file_size(path, ec);
    if (!ec && size > kMaxFileBytes)
        throw SceneError(path + ": larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB");
    std::ifstream f(path, std::ios::binary);
    if (!f) throw SceneError(path + ": cannot open the file");
    std::ostringstream text;
    text << f.rdbuf();
    // Inserting an empty buffer sets the fail bit on `text`, not on `f`, so an empty file comes
    // back as an empty string and is reported by the parser as broken JSON.
    if (f.bad()) throw SceneError(path + ": cannot read the file");
    return text.str();
}

// Finds the first place nested deeper than the limit before the JSON library builds (and later
// copies, prints and compares) the value recursively: "line 3, column 7", or empty.
std::string TooDeep(std::string_view text) {
    // A single pass over the bytes without recursion. It checks depth and nothing else; unmatched
    // brackets are left to the parser. With the limit at 100, the 101st open bracket is the one
    // reported.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '\n')
            ++line, lineStart = i + 1;
        else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth)
                return "line " + std::to_string(line) + ", column " + std::to_string(i - lineStart + 1);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return {};
}

json ReadJsonFile(const std::string& path) {
    std::string text = ReadText(path);
    // Has to come before json::parse, since the check exists to keep too deep a value from being
    // built at all.
    if (std::string at = TooDeep(text); !at.empty())
        throw SceneError(path + ": " + at + ": nested deeper than " + std::to_string(kMaxJsonDepth) +
                         " levels");
    try {
        return json::parse(text);
    } catch (const json::exception& e) {
        // Also a number too large for a double ("1e400"), which the library reports as out of range.
        throw SceneError(path + ": broken JSON: " + Cut(e.what(), 300));
    }
}

const json& TemplateJson(const std::string& name) {
    auto& cache = templateCache();
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    // Reading throws before anything is stored, so a failed template is tried again the next time.
    // One that loaded is served from memory, and later edits to its file show only after
    // ClearTemplateCache.
    json j = ReadJsonFile(TemplatePath(name));
    if (!j.is_object()) throw SceneError("template " + Quote(name) + ": the file must hold one object");
    return cache.emplace(name, std::move(j)).first->second;
}

// Every message leaves through here: short enough to read whatever the file held.
LoadResult Failed(const std::string& message) {
    return {false, Cut(message, kMaxMessage)};
}

// Holds the state of one build. Build creates objects and queues component fields, ReadFields then
// fills them, and DestroyCreated undoes the work after a failure. It has to be used inside a world
// batch, which the functions below open and close.
class Builder {
public:
    // `templateName`: the template being copied, when it is one, so that it cannot place itself.
    Builder(World& world, std::string file, std::string templateName = {})
        : world_(world), file_(file), label_(std::move(file)), initialTemplate_(!templateName.empty()) {
        // The starting template counts as already being placed, so a node inside it that names it
        // again is caught at its first appearance.
        if (initialTemplate_) templates_.push_back(std::move(templateName));
    }

    GameObject* Build(const json& node, GameObject* parent, const RefScope& scope, const std::string& where) {
        if (!node.is_object())
            throw SceneError(file_ + ": " + Where(where) + "an object must be a JSON object");
        // A template instance uses two levels, one for the node that places it and one for the
        // template's own root, because BuildTemplateInstance calls Build again.
        if (depth_ >= kMaxObjectDepth)
            throw SceneError(file_ + ": " + Where(where) + "objects nested deeper than " +
                             std::to_string(kMaxObjectDepth) + " levels (templates included)");
        struct Deeper {
            int& depth;
            explicit Deeper(int& d) : depth(++d) {}
            ~Deeper() { --depth; }
        } deeper(depth_);
        // Branches off before the key checks, because an instance accepts a smaller set of keys
        // than a plain object.
        if (node.contains("template")) return BuildTemplateInstance(node, parent, where);
        if (node.contains("name") && !node["name"].is_string())
            throw SceneError(file_ + ": " + Where(where) + "'name' must be a string");
        std::string name = node.value("name", std::string("Object"));
        std::string path = where.empty() ? Cut(name) : where + "/" + Cut(name);
        for (auto it = node.begin(); it != node.end(); ++it)
            if (!kObjectKeys.count(it.key()))
                throw SceneError(file_ + ": " + path + ": unknown key " + Quote(it.key()));
        GameObject* o = world_.CreateObject(name, parent);
        // Recorded at once, before any step that can throw, so that DestroyCreated also reaches an
        // object whose setup failed half way.
        created_.push_back(o);
        RefScope local = scope;
        // An open scope is closed here: this object becomes the root that paths below it start
        // from, and the children inherit that. A scene's scope already has its world and passes
        // through unchanged.
        if (scope.root == nullptr && scope.world == nullptr) local = RefScope{&world_, o, scope.externals};
        ApplyTransform(*o, node, path);
        if (node.contains("active") && !node["active"].is_boolean())
            throw SceneError(file_ + ": " + path + ": 'active' must be true or false");
        if (!node.value("active", true)) o->SetActive(false);
        if (node.contains("tag")) {
            if (!node["tag"].is_string()) throw SceneError(file_ + ": " + path + ": 'tag' must be a string");
            o->SetTag(node["tag"].get<std::string>());
        }
        if (node.contains("layer")) o->SetLayer(ParseLayer(node["layer"], path));
        if (node.contains("components")) {
            if (!node["components"].is_array())
                throw SceneError(file_ + ": " + path + ": 'components' must be a list");
            for (auto& cj : node["components"])
                AddComponent(*o, cj, local, path);
        }
        if (node.contains("children")) {
            if (!node["children"].is_array())
                throw SceneError(file_ + ": " + path + ": 'children' must be a list");
            for (auto& child : node["children"])
                Build(child, o, local, path);
        }
        return o;
    }

    void MakeCopy() { copy_ = true; }

    // The second pass, run once the whole tree exists, so that references may point forward,
    // backward or to the object itself. Each entry is read with the scope and file name of the
    // place it came from.
    void ReadFields() {
        for (auto& p : pending_) {
            std::string where = p.file + ": object '" + p.component->gameObject().Path() + "', component " +
                                p.component->TypeName();
            JsonFieldReader reader(*p.fields, p.scope, where);
            p.component->Describe(reader);
            // AddComponent has already used these two keys, and Describe does not ask for them, so
            // they would otherwise be reported as unknown.
            reader.CheckUnknown({"type", "enabled"});
        }
    }

    // A failure part way leaves objects that no caller got back; destroying every one of them (a child
    // again with its parent is harmless) leaves nothing half-built.
    void DestroyCreated() {
        for (GameObject* o : created_)
            world_.Destroy(o);
        created_.clear();
    }

private:
    // "Hall: " for a message about the object at Hall; nothing at the scene's top.
    static std::string Where(const std::string& where) { return where.empty() ? "" : where + ": "; }

    GameObject* BuildTemplateInstance(const json& node, GameObject* parent, const std::string& where) {
        static const std::set<std::string> keys = {"template", "name",  "position",
                                                   "rotation", "scale", "active"};
        const std::string at = file_ + ": " + Where(where);
        for (auto it = node.begin(); it != node.end(); ++it)
            if (!keys.count(it.key()))
                throw SceneError(at + "key " + Quote(it.key()) + " cannot be set on a template instance");
        if (!node["template"].is_string()) throw SceneError(at + "'template' must be a name");
        if (node.contains("name") && !node["name"].is_string())
            throw SceneError(at + "'name' must be a string");
        if (node.contains("active") && !node["active"].is_boolean())
            throw SceneError(at + "'active' must be true or false");
        std::string name = node["template"].get<std::string>();
        if (!IsTemplateName(name)) throw SceneError(at + "bad template name " + Quote(name));
        // templates_ holds the templates now open, not all those used so far, so placing one twice
        // side by side is allowed. If A places B and B places A, the chain in the message reads A
        // > B > A.
        if (std::find(templates_.begin(), templates_.end(), name) != templates_.end()) {
            std::string chain;
            for (const std::string& t : templates_)
                chain += Cut(t) + " > ";
            throw SceneError(at + "template " + Quote(name) + " places itself (" + chain + Cut(name) + ")");
        }
        const json* t = nullptr;
        try {
            t = &TemplateJson(name);
        } catch (const SceneError& e) {
            // Adds the place that asked for the template, since the message from the cache or the
            // file reader knows only the template.
            throw SceneError(at + e.what());
        }
        // Messages from inside name the file that placed the outermost template too.
        std::string savedFile = file_;
        // For a scene hall.json that places A, the name is "hall.json > template 'A'"; for B
        // inside A it is "hall.json > ... > template 'B'". A starting template already fills one
        // entry of templates_, hence the comparison with 1.
        file_ = label_ + (templates_.size() > (initialTemplate_ ? 1u : 0u) ? " > ... > " : " > ") +
                "template " + Quote(name);
        templates_.push_back(name);
        // The empty scope makes the template's root the start of its own paths, whatever scope the
        // surrounding file has. If this throws, the name stack and file_ are not restored, so
        // after a failure the builder serves only for DestroyCreated.
        GameObject* o = Build(*t, parent, RefScope{}, where);
        templates_.pop_back();
        file_ = savedFile;
        if (node.contains("name")) o->SetName(node["name"].get<std::string>());
        // The instance's own values go on after the template's. Keys it leaves out keep what the
        // template set, so giving just a position does not reset rotation or scale.
        ApplyTransform(*o, node, where);
        // An instance can switch the object off; true leaves the state the template gave it.
        if (node.contains("active") && !node["active"].get<bool>()) o->SetActive(false);
        return o;
    }

    void ApplyTransform(GameObject& o, const json& node, const std::string& path) {
        // Call it only for a key that is present: operator[] on a const JSON object must not be
        // given a missing one.
        auto vec = [&](const char* key, size_t lo, size_t hi) {
            const json& j = node[key];
            if (!j.is_array() || j.size() < lo || j.size() > hi)
                throw SceneError(file_ + ": " + path + ": '" + key + "' must be a list of numbers");
            std::vector<float> v;
            for (auto& e : j) {
                auto f = AsFloat(e);
                if (!f)
                    throw SceneError(file_ + ": " + path + ": '" + key +
                                     "' must hold numbers a float can hold");
                v.push_back(*f);
            }
            return v;
        };
        if (node.contains("position")) {
            auto v = vec("position", 3, 3);
            o.transform().SetLocalPosition({v[0], v[1], v[2]});
        }
        if (node.contains("rotation")) {
            auto v = vec("rotation", 3, 4);
            Quat q = v.size() == 3 ? math::Euler({v[0], v[1], v[2]}) : Quat(v[3], v[0], v[1], v[2]);
            float length = glm::length(q);
            if (!copy_ && (!(length > 1e-6f) || !std::isfinite(length)))
                throw SceneError(file_ + ": " + path + ": a rotation quaternion must have a length");
            // A copy keeps the rotation bit for bit, even one without length, because normalising
            // again could change its last digits.
            o.transform().SetLocalRotation(copy_ ? q : q / length);
        }
        if (node.contains("scale")) {
            auto v = vec("scale", 3, 3);
            o.transform().SetLocalScale({v[0], v[1], v[2]});
        }
    }

    // Accepts the numbers 0 to 31 or a name. A string of digits such as "5" counts as a name, and
    // a negative result from Layers::Define is reported as a bad layer.
    int ParseLayer(const json& j, const std::string& path) {
        if (auto i = AsInt(j); i && *i >= 0 && *i < 32) return *i;
        if (j.is_string()) {
            int l = Layers::Define(j.get<std::string>());
            if (l >= 0) return l;
        }
        throw SceneError(file_ + ": " + path + ": bad layer " + Describe(j));
    }

    void AddComponent(GameObject& o, const json& cj, const RefScope& scope, const std::string& path) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
            throw SceneError(file_ + ": " + path + ": a component needs a \"type\"");
        std::string type = cj["type"].get<std::string>();
        auto c = ComponentRegistry::Create(type);
        if (!c) throw SceneError(file_ + ": " + path + ": unknown component type " + Quote(type));
        if (cj.contains("enabled")) {
            if (!cj["enabled"].is_boolean())
                throw SceneError(file_ + ": " + path + ": component " + type +
                                 ": 'enabled' must be true or false");
            // Set before Attach, so the component joins the object already in its final state and
            // is not enabled first and disabled afterwards.
            SceneIOAccess::SetEnabledBeforeAttach(*c, cj["enabled"].get<bool>());
        }
        // The object takes ownership; the raw pointer is kept for the second pass. The scope and
        // file name are stored as they are now, because both differ once another template opens.
        Component* raw = o.Attach(std::move(c));
        pending_.push_back({raw, &cj, scope, file_});
    }

    World& world_;
    // Must stay declared before label_: members are initialised in declaration order, and the
    // constructor copies `file` into this one before moving it into the other.
    std::string file_;
    std::vector<PendingFields> pending_;
    std::vector<GameObject*> created_;
    std::string label_; // of the file the build started from
    bool copy_ = false; // of a live object: values are taken exactly as they were
    bool initialTemplate_;
    std::vector<std::string> templates_; // being placed, outermost first
    int depth_ = 0;
};

} // namespace

void SceneIOAccess::SetEnabledBeforeAttach(Component& c, bool enabled) {
    c.enabled_ = enabled;
}

LoadResult SceneIO::LoadScene(World& world, const std::string& path) {
    if (path.empty()) return Failed("no scene file given (the name is empty)");
    std::string full = path[0] == '/' ? path : Assets::Path(path);
    try {
        // The parsed JSON is a temporary that lives until the call returns, which covers both
        // passes and the pointers queued between them.
        return LoadSceneJson(world, ReadJsonFile(full), full);
    } catch (const std::exception& e) {
        return Failed(e.what());
    }
}

// Loads all or nothing. Existing objects of the world are not cleared first. The JSON is borrowed
// for the duration of the call.
LoadResult SceneIO::LoadSceneJson(World& world, const json& scene, const std::string& label) {
    world.BeginBatch();
    LoadResult result;
    Builder b(world, label);
    try {
        if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
            throw SceneError(label + ": a scene file is {\"objects\": [...]}");
        // World set and root null: references in a scene file are paths through the whole scene,
        // not relative to the object that holds them.
        RefScope scope{&world, nullptr, nullptr};
        for (auto& o : scene["objects"])
            b.Build(o, nullptr, scope, "");
        b.ReadFields();
    } catch (const SceneError& e) {
        result = Failed(e.what());
    } catch (const std::exception& e) {
        result = Failed(label + ": " + e.what());
    }
    // Nothing half-built stays behind, and nothing of it ever wakes up.
    if (!result.ok) b.DestroyCreated();
    world.EndBatch();
    return result;
}

namespace {

// Shared by templates and JSON objects. On failure it returns null, fills `error` when one was
// given, and destroys what was created before the batch ends. templateName is empty when the
// object does not come from a template.
GameObject* InstantiateWith(World& world, const json& object, GameObject* parent, const std::string& label,
                            const std::string& templateName, std::string* error) {
    world.BeginBatch();
    GameObject* root = nullptr;
    Builder b(world, label, templateName);
    try {
        root = b.Build(object, parent, RefScope{}, "");
        b.ReadFields();
    } catch (const std::exception& e) {
        if (error) *error = Failed(e.what()).error;
        b.DestroyCreated();
        root = nullptr;
    }
    world.EndBatch();
    return root;
}

} // namespace

GameObject* SceneIO::InstantiateJson(World& world, const json& object, GameObject* parent,
                                     const std::string& label, std::string* error) {
    return InstantiateWith(world, object, parent, label, {}, error);
}

GameObject* SceneIO::Instantiate(World& world, const TemplateRef& t, GameObject* parent, std::string* error) {
    try {
        // TemplateJson stands inside the try because a missing or broken file throws. The
        // reference it returns points into the cache and is used until the build is finished.
        return InstantiateWith(world, TemplateJson(t.name), parent, "template " + Quote(t.name), t.name,
                               error);
    } catch (const std::exception& e) {
        if (error) *error = Failed(e.what()).error;
        return nullptr;
    }
}

namespace {

// Writes the layout that Build reads, children included, with transform values local to the
// parent. What refName returns decides how references are spelled, and thereby whether the result
// can be built again or is meant for display.
json WriteObject(GameObject& o, const JsonFieldWriter::RefName& refName) {
    json j;
    j["name"] = o.name();
    j["tag"] = o.tag();
    j["layer"] = o.layer();
    j["active"] = o.activeSelf();
    Vec3 p = o.transform().localPosition();
    Quat r = o.transform().localRotation();
    Vec3 s = o.transform().localScale();
    j["position"] = {p.x, p.y, p.z};
    j["rotation"] = {r.x, r.y, r.z, r.w};
    j["scale"] = {s.x, s.y, s.z};
    json comps = json::array();
    for (auto& c : o.components()) {
        // Something already destroyed may still be in the list; writing it would bring it back to
        // life in a copy.
        if (c->destroyed()) continue;
        json cj;
        cj["type"] = c->TypeName();
        cj["enabled"] = c->enabled();
        JsonFieldWriter w(cj, refName);
        c->Describe(w);
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    json children = json::array();
    for (GameObject* child : o.children())
        if (!child->destroyed()) children.push_back(WriteObject(*child, refName));
    j["children"] = std::move(children);
    return j;
}

// Walks up from the target and puts names in front: for a Wheel under an Axle under the root it
// gives "Axle/Wheel". The root's own name is left out, as lookups start below it. The target must
// be the root or lie under it.
std::string RelativePath(const GameObject& root, const GameObject& target) {
    if (&root == &target) return ".";
    std::string path;
    for (const GameObject* o = &target; o && o != &root; o = o->parent())
        path = path.empty() ? o->name() : o->name() + "/" + path;
    return path;
}

} // namespace

GameObject* SceneIO::Instantiate(World& world, GameObject& original, GameObject* parent) {
    // RefScope keeps a pointer to this list, so it must outlive ReadFields. "@0" is its first
    // entry; a target referred to twice gets two entries.
    std::vector<Object*> externals;
    auto refName = [&](Object* target, GameObject* owner) -> json {
        // Inside the copied tree a reference is spelled by path (and lands in the copy); anything outside
        // is carried across as it is.
        if (owner->IsChildOf(&original)) {
            std::string rel = RelativePath(original, *owner);
            // The path is tried out because names may repeat: if it finds a different object, such
            // as a sibling of the same name, the reference is carried across as an external
            // instead.
            if (rel == "." || original.Find(rel) == owner) return rel;
        }
        externals.push_back(target);
        return "@" + std::to_string(externals.size() - 1);
    };
    // Written out in full before the first new object exists, so a copy placed under its own
    // original does not end up copying itself.
    json j = WriteObject(original, refName);
    world.BeginBatch();
    GameObject* root = nullptr;
    Builder b(world, "copy of '" + original.Path() + "'");
    b.MakeCopy();
    try {
        // World and root are null so that Build makes the copy's root the start of paths, while
        // the externals are passed along to every object below.
        root = b.Build(j, parent, RefScope{nullptr, nullptr, &externals}, "");
        b.ReadFields();
    } catch (const std::exception&) {
        b.DestroyCreated();
        root = nullptr;
    }
    world.EndBatch();
    return root;
}

json SceneIO::Dump(const GameObject& object) {
    auto refName = [](Object*, GameObject* owner) -> json { return owner->Path(); };
    // The cast is needed because Describe and the visitors take non-const references;
    // JsonFieldWriter just reads through them. References are spelled as the owner's full path, so
    // a component reference shows its object alone.
    return WriteObject(const_cast<GameObject&>(object), refName);
}

void SceneIO::ClearTemplateCache() {
    // Invalidates the references TemplateJson has handed out, so it must not run between the two
    // passes of a build. Templates placed afterwards are read from disk again.
    templateCache().clear();
}

} // namespace engine
