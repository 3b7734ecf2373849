/*
 * Loads UI packages from JSON and builds live objects out of them. Loading parses the text, checks
 * the known fields and registers the package with the current stage once that has succeeded.
 * Building looks an item up, makes the object for its kind and replays the stored JSON onto it,
 * recursing into nested components. Both phases go through the same field readers and name tables,
 * so a field that building reads needs its check in validation too. Packages and extension
 * factories live in the stage's registry, so a stage must exist before a package can load.
 */
#include "ui/Package.h"

// Index
// [SECTION] Registry
// [SECTION] Field readers
// [SECTION] Validation
// [SECTION] Building objects
// [SECTION] Public entry points

#include <algorithm>
#include <exception>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "engine/JsonDepth.h"
#include "engine/Log.h"
#include "ui/List.h"
#include "ui/Stage.h"
#include "ui/Text.h"
#include "ui/Tweens.h"
#include "ui/Widgets.h"

namespace ui {

using Json = nlohmann::ordered_json;

// [SECTION] Registry

namespace {
// The live stage's registry; `what` names the call in the message when there is none.
PackageRegistry& Reg(const char* what) {
  // Calls that change the registry or build components come through here and throw without a
  // stage. Plain lookups and removals use RegIfAny and treat a lack of stage as nothing found.
  if (!Stage::HasCurrent()) {
    throw std::logic_error(std::string("ui::Package::") + what +
                           ": no stage is alive (packages load into a ui::Stage; create one first)");
  }
  return Stage::Current().packages();
}
// The live stage's registry, or nullptr: with no stage nothing is loaded.
PackageRegistry* RegIfAny() { return Stage::HasCurrent() ? &Stage::Current().packages() : nullptr; }

// Depth starts at 0 and is compared with >, so depth 32 still builds and 33 throws. CheckCycles
// finds loops inside one package at load time; this limit ends a chain of components that runs
// through several packages, which shows up during building.
constexpr int kMaxNesting = 32;

// The two parts of an item address. Callers test ok before they use the strings, because a failed
// parse may leave them empty.
struct ParsedURL {
  std::string package;
  std::string item;
  bool ok = false;
};

ParsedURL ParseURL(std::string_view url) {
  ParsedURL p;
  constexpr std::string_view kScheme = "ui://";
  // substr clamps to the length of the text, so an address shorter than the scheme compares
  // unequal instead of throwing.
  if (url.substr(0, kScheme.size()) != kScheme) return p;
  std::string_view rest = url.substr(kScheme.size());
  const size_t slash = rest.find('/');
  if (slash == std::string_view::npos || slash == 0 || slash + 1 >= rest.size()) return p;
  p.package = std::string(rest.substr(0, slash));
  p.item = std::string(rest.substr(slash + 1));
  p.ok = true;
  return p;
}

// [SECTION] Field readers
// Every reader checks the JSON type and throws a PackageError naming the file, the
// component, the child and the field. Soft faults (a negative size) are logged and a
// usable value is kept, as with any authored data.

struct Where {
  // The place a field was read from, used for messages. Component and child may be empty and are
  // then left out of the text.
  std::string file;
  std::string component;
  std::string child;

  // For file menu.json, component Main and child ok this gives: menu.json: component 'Main', child
  // 'ok'. Fail and Warn append the field name and the complaint.
  std::string Prefix() const {
    std::string s = file;
    if (!component.empty()) s += ": component '" + component + "'";
    if (!child.empty()) s += ", child '" + child + "'";
    return s;
  }
  // Marked noreturn, so readers can go on to use a value right after the check, and OptEnum can
  // end without a return statement.
  [[noreturn]] void Fail(std::string_view field, std::string_view what) const {
    throw PackageError(Prefix() + ": field \"" + std::string(field) + "\" " + std::string(what));
  }
  void Warn(std::string_view field, std::string_view what) const {
    engine::Log::Warning(Prefix() + ": \"" + std::string(field) + "\" " + std::string(what));
  }
};

std::string TypeName(const Json& v) { return v.type_name(); }

// Returns a pointer into j, or nullptr when the key is absent. A key whose value is JSON null
// counts as present, so the typed readers reject it instead of taking it as left out.
const Json* Find(const Json& j, std::string_view key) {
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

std::optional<float> OptFloat(const Json& j, std::string_view key, const Where& w) {
  const Json* v = Find(j, key);
  // The pattern shared by the Opt readers: an absent field gives nullopt, so the caller can tell
  // it from an authored 0, while a present field of the wrong type throws.
  if (v == nullptr) return std::nullopt;
  if (!v->is_number()) w.Fail(key, "must be a number, not " + TypeName(*v));
  return v->get<float>();
}

std::optional<int> OptInt(const Json& j, std::string_view key, const Where& w) {
  const Json* v = Find(j, key);
  if (v == nullptr) return std::nullopt;
  // A number written as 3.0 is stored as a float by the JSON library and is refused here; it has
  // to be written as 3.
  if (!v->is_number_integer()) w.Fail(key, "must be a whole number, not " + TypeName(*v));
  return v->get<int>();
}

std::optional<bool> OptBool(const Json& j, std::string_view key, const Where& w) {
  const Json* v = Find(j, key);
  if (v == nullptr) return std::nullopt;
  if (!v->is_boolean()) w.Fail(key, "must be true or false, not " + TypeName(*v));
  return v->get<bool>();
}

std::optional<std::string> OptString(const Json& j, std::string_view key, const Where& w) {
  const Json* v = Find(j, key);
  if (v == nullptr) return std::nullopt;
  if (!v->is_string()) w.Fail(key, "must be a string, not " + TypeName(*v));
  return v->get<std::string>();
}

std::string ReqString(const Json& j, std::string_view key, const Where& w) {
  auto s = OptString(j, key, w);
  // An empty string is treated like an absent one, so callers may use the result as a name or
  // address without testing it again.
  if (!s || s->empty()) w.Fail(key, "is missing (a non-empty string is required)");
  return *s;
}

std::optional<Vec2> OptVec2(const Json& j, std::string_view key, const Where& w) {
  const Json* v = Find(j, key);
  if (v == nullptr) return std::nullopt;
  if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number()) {
    w.Fail(key, "must be an array of two numbers [x, y]");
  }
  return Vec2{(*v)[0].get<float>(), (*v)[1].get<float>()};
}

// Clamps each axis to 0. Validation passes warn = true and building passes false, so a negative
// size is logged when the package loads and not again for the objects made from it.
Vec2 NonNegative(Vec2 v, std::string_view key, const Where& w, bool warn) {
  if (v.x < 0.f) {
    if (warn) w.Warn(std::string(key) + ".x", "is " + std::to_string(v.x) + ", must be >= 0; using 0");
    v.x = 0.f;
  }
  if (v.y < 0.f) {
    if (warn) w.Warn(std::string(key) + ".y", "is " + std::to_string(v.y) + ", must be >= 0; using 0");
    v.y = 0.f;
  }
  return v;
}

std::optional<Color> OptColor(const Json& j, std::string_view key, const Where& w) {
  auto s = OptString(j, key, w);
  if (!s) return std::nullopt;
  Color c;
  if (!ParseColor(*s, c)) w.Fail(key, "is \"" + *s + "\", not a colour (\"#RRGGBB\" or \"#AARRGGBB\")");
  return c;
}

std::optional<std::vector<std::string>> OptStrings(const Json& j, std::string_view key, const Where& w) {
  const Json* v = Find(j, key);
  if (v == nullptr) return std::nullopt;
  if (!v->is_array()) w.Fail(key, "must be an array of strings, not " + TypeName(*v));
  std::vector<std::string> out;
  for (const auto& e : *v) {
    if (!e.is_string()) w.Fail(key, "must hold strings only");
    out.push_back(e.get<std::string>());
  }
  return out;
}

// An absent array gives nullptr, which differs from an empty one. The pointer refers into j and
// must not outlive it.
const Json* OptArray(const Json& j, std::string_view key, const Where& w) {
  const Json* v = Find(j, key);
  if (v == nullptr) return nullptr;
  if (!v->is_array()) w.Fail(key, "must be an array, not " + TypeName(*v));
  return v;
}

// Turns a name into its enum value by a case-sensitive search of the table, whose length N is
// deduced from the argument. An absent field gives nullopt; an unknown name throws with the
// accepted names listed.
template <class E, size_t N>
std::optional<E> OptEnum(const Json& j, std::string_view key, const Where& w,
                         const std::pair<const char*, E> (&table)[N]) {
  auto s = OptString(j, key, w);
  if (!s) return std::nullopt;
  for (const auto& [name, value] : table) {
    if (*s == name) return value;
  }
  std::string known;
  for (const auto& [name, value] : table) known += (known.empty() ? "" : ", ") + std::string(name);
  w.Fail(key, "is \"" + *s + "\", not one of: " + known);
}

// The tables from here on serve both validation and building, so a name accepted at load is found
// again when the object is made. A new enum value becomes available to packages by an entry here.
const std::pair<const char*, AlignType> kAligns[] = {
    {"left", AlignType::Left}, {"center", AlignType::Center}, {"right", AlignType::Right}};
const std::pair<const char*, VertAlignType> kVAligns[] = {
    {"top", VertAlignType::Top}, {"middle", VertAlignType::Middle}, {"bottom", VertAlignType::Bottom}};
const std::pair<const char*, AutoSizeType> kAutoSizes[] = {{"none", AutoSizeType::None},
                                                           {"both", AutoSizeType::Both},
                                                           {"height", AutoSizeType::Height},
                                                           {"shrink", AutoSizeType::Shrink}};
const std::pair<const char*, ShapeType> kShapes[] = {
    {"empty", ShapeType::Empty}, {"rect", ShapeType::Rect}, {"ellipse", ShapeType::Ellipse}};
const std::pair<const char*, FillType> kFills[] = {{"none", FillType::None},
                                                   {"scale", FillType::Scale},
                                                   {"scaleMatchHeight", FillType::ScaleMatchHeight},
                                                   {"scaleMatchWidth", FillType::ScaleMatchWidth},
                                                   {"scaleFree", FillType::ScaleFree},
                                                   {"scaleNoBorder", FillType::ScaleNoBorder}};
const std::pair<const char*, FlipType> kFlips[] = {{"none", FlipType::None},
                                                   {"horizontal", FlipType::Horizontal},
                                                   {"vertical", FlipType::Vertical},
                                                   {"both", FlipType::Both}};
const std::pair<const char*, ButtonMode> kButtonModes[] = {
    {"common", ButtonMode::Common}, {"check", ButtonMode::Check}, {"radio", ButtonMode::Radio}};
const std::pair<const char*, ProgressTitleType> kTitleTypes[] = {{"percent", ProgressTitleType::Percent},
                                                                 {"valueAndMax", ProgressTitleType::ValueAndMax},
                                                                 {"value", ProgressTitleType::Value},
                                                                 {"max", ProgressTitleType::Max}};
const std::pair<const char*, ListLayoutType> kLayouts[] = {{"column", ListLayoutType::SingleColumn},
                                                           {"row", ListLayoutType::SingleRow},
                                                           {"flowHorizontal", ListLayoutType::FlowHorizontal},
                                                           {"flowVertical", ListLayoutType::FlowVertical}};
const std::pair<const char*, ListSelectionMode> kSelections[] = {{"single", ListSelectionMode::Single},
                                                                 {"none", ListSelectionMode::None}};
const std::pair<const char*, ScrollType> kScrolls[] = {{"vertical", ScrollType::Vertical},
                                                       {"horizontal", ScrollType::Horizontal},
                                                       {"both", ScrollType::Both},
                                                       {"none", ScrollType::None}};
const std::pair<const char*, RelationType> kRelations[] = {{"width", RelationType::Width},
                                                           {"height", RelationType::Height},
                                                           {"size", RelationType::Size},
                                                           {"left-left", RelationType::Left_Left},
                                                           {"right-right", RelationType::Right_Right},
                                                           {"center-center", RelationType::Center_Center},
                                                           {"top-top", RelationType::Top_Top},
                                                           {"bottom-bottom", RelationType::Bottom_Bottom},
                                                           {"middle-middle", RelationType::Middle_Middle}};
const std::pair<const char*, TransitionProperty> kProperties[] = {{"xy", TransitionProperty::XY},
                                                                  {"size", TransitionProperty::Size},
                                                                  {"scale", TransitionProperty::Scale},
                                                                  {"pivot", TransitionProperty::Pivot},
                                                                  {"skew", TransitionProperty::Skew},
                                                                  {"alpha", TransitionProperty::Alpha},
                                                                  {"rotation", TransitionProperty::Rotation},
                                                                  {"visible", TransitionProperty::Visible}};
// Kinds of component items (the class made for them).
const std::pair<const char*, ObjectKind> kComponentKinds[] = {
    {"component", ObjectKind::Component},     {"button", ObjectKind::Button}, {"label", ObjectKind::Label},
    {"progressBar", ObjectKind::ProgressBar}, {"slider", ObjectKind::Slider}, {"comboBox", ObjectKind::ComboBox}};
// Kinds of children.
const std::pair<const char*, ObjectKind> kChildKinds[] = {
    {"text", ObjectKind::TextField},      {"richText", ObjectKind::RichTextField},
    {"input", ObjectKind::TextInput},     {"image", ObjectKind::Image},
    {"graph", ObjectKind::Graph},         {"loader", ObjectKind::Loader},
    {"loader3D", ObjectKind::Loader3D},   {"group", ObjectKind::Group},
    {"movieClip", ObjectKind::MovieClip}, {"component", ObjectKind::Component},
    {"list", ObjectKind::List},           {"tree", ObjectKind::Tree}};

// How many numbers a "from" or "to" array must hold. The default is two, as for xy, so a new
// single-value property needs its own case or validation would demand a pair for it.
size_t TransitionValueCount(TransitionProperty p) {
  switch (p) {
    case TransitionProperty::Alpha:
    case TransitionProperty::Rotation:
    case TransitionProperty::Visible: return 1;
    default: return 2;
  }
}

// A reference inside a package: "ui://pkg/item" or a bare item name of the same package.
ParsedURL Resolve(std::string_view ref, std::string_view package) {
  // rfind with position 0 tests the prefix without scanning the rest of the string. A full address
  // may point to another package.
  if (ref.rfind("ui://", 0) == 0) return ParseURL(ref);
  ParsedURL p;
  p.package = std::string(package);
  p.item = std::string(ref);
  // Being ok says that the reference is well formed, not that the item exists; the callers look it
  // up.
  p.ok = !ref.empty();
  return p;
}
}  // namespace

// [SECTION] Validation
// The whole file is checked before anything is registered, so a bad package leaves the
// registry as it was.

class PackageBuilder {
 public:
  // ---- validation ----
  static std::unique_ptr<Package> Parse(std::string_view text, std::string_view label);
  // ---- building ----
  static Object* CreateItem(const PackageItem& item, const Package::Factory* userClass, int depth);

 private:
  static void ValidateComponent(const Package& pkg, PackageItem& item, const Json& def, const Where& w);
  static void ValidateChild(const Package& pkg, const Json& c, const Json& siblings, const Json* controllers,
                            const Where& w);
  static void ValidateKindProps(const Json& j, ObjectKind kind, const Where& w);
  static void CheckCycles(const Package& pkg);
  static std::vector<std::string> LocalRefs(const Package& pkg, const Json& def);

  static Component* BuildComponent(const PackageItem& item, const Package::Factory* userClass, int depth);
  static Object* BuildChild(const Package& pkg, const Json& c, int depth, const std::string& componentWhere);
  static void ApplyCommon(Object* o, const Json& c);
  static void ApplyKindProps(Object* o, const Json& j);
  static void ApplyText(TextField* t, const Json& c);
};

// The readers are called for their type checks and the results are mostly dropped. The fields must
// match those read in ApplyKindProps, which relies on these checks. It serves a component's own
// definition and also a child that overrides properties of the component it places.
void PackageBuilder::ValidateKindProps(const Json& j, ObjectKind kind, const Where& w) {
  switch (kind) {
    case ObjectKind::Button:
      OptString(j, "title", w), OptString(j, "icon", w), OptEnum(j, "mode", w, kButtonModes);
      OptBool(j, "selected", w), OptString(j, "sound", w), OptFloat(j, "soundVolume", w);
      OptColor(j, "titleColor", w), OptFloat(j, "titleFontSize", w);
      break;
    case ObjectKind::Label:
      OptString(j, "title", w), OptString(j, "icon", w), OptColor(j, "titleColor", w);
      OptFloat(j, "titleFontSize", w);
      break;
    case ObjectKind::ProgressBar:
      OptFloat(j, "min", w), OptFloat(j, "max", w), OptFloat(j, "value", w), OptEnum(j, "titleType", w, kTitleTypes);
      break;
    case ObjectKind::Slider:
      OptFloat(j, "min", w), OptFloat(j, "max", w), OptFloat(j, "value", w), OptBool(j, "wholeNumbers", w);
      break;
    case ObjectKind::ComboBox: {
      auto items = OptStrings(j, "items", w);
      auto values = OptStrings(j, "values", w);
      OptStrings(j, "icons", w), OptInt(j, "visibleItemCount", w);
      if (items && values && values->size() != items->size()) w.Fail("values", "must have one value per item");
      // The index is checked against the items in the same JSON object. Three items allow -1 to 2,
      // where -1 stands outside the list; with no items n is 0 and just -1 passes.
      if (auto sel = OptInt(j, "selected", w)) {
        const int n = items ? static_cast<int>(items->size()) : 0;
        if (*sel < -1 || *sel >= n)
          w.Fail("selected", "is " + std::to_string(*sel) + ", outside -1.." + std::to_string(n - 1));
      }
      break;
    }
    default: break;
  }
  // Button, label, progress bar, slider and combo box are built as components, so they take the
  // component fields in addition to their own.
  if (kind == ObjectKind::Component || kind == ObjectKind::Button || kind == ObjectKind::Label ||
      kind == ObjectKind::ProgressBar || kind == ObjectKind::Slider || kind == ObjectKind::ComboBox) {
    OptBool(j, "opaque", w), OptBool(j, "clip", w);
  }
}

// Checks one child: first the fields common to the kinds, then links to siblings and controllers,
// then the fields of its own kind. The controllers must have been validated already, because their
// names and pages are indexed here without further tests.
void PackageBuilder::ValidateChild(const Package& pkg, const Json& c, const Json& siblings, const Json* controllers,
                                   const Where& parentWhere) {
  Where w = parentWhere;
  if (!c.is_object()) w.Fail("children", "must hold objects only");
  // w.child is still empty while the name itself is read, so a bad name is reported against the
  // component.
  w.child = OptString(c, "name", w).value_or("");
  // An unnamed child is reported by its position, counted from 0: the third child becomes "#2".
  // The subtraction works because c is an element of the siblings array.
  if (w.child.empty()) w.child = "#" + std::to_string(&c - &siblings[0]);
  const Json* typeField = Find(c, "type");
  // OptEnum returns nullopt for an absent field, so presence has to be settled before the result
  // is dereferenced below.
  if (typeField == nullptr) w.Fail("type", "is missing");
  const ObjectKind kind = *OptEnum(c, "type", w, kChildKinds);

  // The clamped value is dropped; the call is here for its warning. ApplyCommon clamps again when
  // the object is built.
  if (auto s = OptVec2(c, "size", w)) NonNegative(*s, "size", w, true);
  OptVec2(c, "pos", w), OptVec2(c, "scale", w), OptVec2(c, "pivot", w), OptVec2(c, "skew", w);
  OptBool(c, "anchor", w), OptFloat(c, "rotation", w), OptBool(c, "visible", w), OptBool(c, "touchable", w);
  OptBool(c, "grayed", w), OptInt(c, "sortingOrder", w), OptBool(c, "focusable", w);
  if (auto a = OptFloat(c, "alpha", w); a && (*a < 0.f || *a > 1.f)) {
    w.Warn("alpha", "is " + std::to_string(*a) + ", must be in 0..1; clamping");
  }

  // Links may name a child further down the array, which has not been validated yet, hence the
  // tests for object, presence and string type before the name is compared. With duplicate names
  // the first one wins.
  auto findSibling = [&](const std::string& name) -> const Json* {
    for (const auto& s : siblings) {
      if (s.is_object() && s.contains("name") && s["name"].is_string() && s["name"].get<std::string>() == name)
        return &s;
    }
    return nullptr;
  };

  if (auto g = OptString(c, "group", w)) {
    const Json* s = findSibling(*g);
    if (s == nullptr || !s->contains("type") || (*s)["type"] != "group") {
      w.Fail("group", "names \"" + *g + "\", which is not a sibling group");
    }
  }
  if (const Json* gear = Find(c, "gear")) {
    if (!gear->is_object()) w.Fail("gear", "must be an object {\"controller\", \"pages\"}");
    const std::string ctrl = ReqString(*gear, "controller", w);
    auto pages = OptStrings(*gear, "pages", w);
    if (!pages) w.Fail("gear.pages", "is missing");
    const Json* found = nullptr;
    if (controllers != nullptr) {
      // ValidateComponent has made sure that the entries are objects with a name and pages, so
      // they can be indexed directly.
      for (const auto& ct : *controllers) {
        if (ct["name"] == ctrl) found = &ct;
      }
    }
    if (found == nullptr) w.Fail("gear.controller", "names \"" + ctrl + "\", which this component does not have");
    const auto& known = (*found)["pages"];
    // A page name with a typing error would leave the object hidden for good on that page, so it
    // is refused at load.
    for (const auto& p : *pages) {
      if (std::find(known.begin(), known.end(), p) == known.end()) {
        w.Fail("gear.pages", "names \"" + p + "\", not a page of controller \"" + ctrl + "\"");
      }
    }
  }
  if (const Json* rels = OptArray(c, "relations", w)) {
    for (const auto& r : *rels) {
      if (!r.is_object()) w.Fail("relations", "must hold objects {\"target\", \"types\"}");
      const std::string target = OptString(r, "target", w).value_or("");
      // An empty or absent target means the component that holds the child, which BuildComponent
      // resolves in the same way.
      if (!target.empty() && findSibling(target) == nullptr) {
        w.Fail("relations.target", "names \"" + target + "\", which is not a sibling");
      }
      const Json* types = Find(r, "types");
      if (types == nullptr || !types->is_array()) w.Fail("relations.types", "must be an array of relation names");
      for (const auto& t : *types) {
        // OptEnum reads a named field of an object, so the bare array element is wrapped in a
        // one-field object to reuse its type check and its list of accepted names.
        Json one = Json::object();
        one["types"] = t;
        OptEnum(one, "types", w, kRelations);
      }
    }
  }

  switch (kind) {
    case ObjectKind::TextField:
    case ObjectKind::RichTextField:
    case ObjectKind::TextInput:
      OptString(c, "text", w), OptString(c, "font", w), OptFloat(c, "fontSize", w), OptColor(c, "color", w);
      OptEnum(c, "align", w, kAligns), OptEnum(c, "verticalAlign", w, kVAligns), OptEnum(c, "autoSize", w, kAutoSizes);
      OptBool(c, "singleLine", w), OptFloat(c, "lineSpacing", w), OptFloat(c, "letterSpacing", w);
      OptBool(c, "bold", w), OptBool(c, "italic", w), OptBool(c, "underline", w);
      if (kind == ObjectKind::TextInput) {
        OptString(c, "prompt", w), OptInt(c, "maxLength", w), OptInt(c, "keyboardType", w), OptBool(c, "password", w);
        // The pattern is compiled at load just to test it, so that an error names the file and the
        // child. An empty pattern is not compiled.
        if (auto re = OptString(c, "restrict", w); re && !re->empty()) {
          std::string error;
          if (!Pattern::Compile(*re, &error))
            w.Fail("restrict", "is \"" + *re + "\", not a regular expression (" + error + ")");
        }
      }
      break;
    case ObjectKind::Image: {
      const std::string src = ReqString(c, "src", w);
      ParsedURL u = Resolve(src, pkg.name());
      if (!u.ok) w.Fail("src", "is \"" + src + "\", not an image name or ui://package/item address");
      // References inside this package can be checked now, as its items have been collected before
      // components are validated. For another package the check waits until building, since that
      // package may be loaded later.
      if (u.package == pkg.name()) {
        const PackageItem* it = pkg.GetItem(u.item);
        if (it == nullptr || it->type != PackageItemType::Image)
          w.Fail("src", "names \"" + src + "\", which is not an image of this package");
      }
      OptColor(c, "color", w), OptEnum(c, "flip", w, kFlips), OptFloat(c, "fillAmount", w);
      break;
    }
    case ObjectKind::Graph:
      OptEnum(c, "shape", w, kShapes), OptColor(c, "fillColor", w), OptColor(c, "lineColor", w);
      OptFloat(c, "lineSize", w);
      break;
    case ObjectKind::Loader:
    case ObjectKind::Loader3D:
      // The url gets a type check and no lookup. When it names a component of this package,
      // LocalRefs still follows it in the search for cycles.
      OptString(c, "url", w), OptEnum(c, "fill", w, kFills), OptEnum(c, "align", w, kAligns);
      OptEnum(c, "verticalAlign", w, kVAligns), OptBool(c, "autoSize", w), OptColor(c, "color", w);
      break;
    case ObjectKind::MovieClip: {
      const std::string src = ReqString(c, "src", w);
      ParsedURL u = Resolve(src, pkg.name());
      if (!u.ok) w.Fail("src", "is \"" + src + "\", not a movie clip name or ui://package/item address");
      if (u.package == pkg.name()) {
        const PackageItem* it = pkg.GetItem(u.item);
        if (it == nullptr || it->type != PackageItemType::MovieClip)
          w.Fail("src", "names \"" + src + "\", which is not a movie clip of this package");
      }
      OptBool(c, "playing", w), OptInt(c, "frame", w);
      break;
    }
    case ObjectKind::Component: {
      const std::string src = ReqString(c, "src", w);
      ParsedURL u = Resolve(src, pkg.name());
      if (!u.ok) w.Fail("src", "is \"" + src + "\", not a component name or ui://package/item address");
      ObjectKind nested = ObjectKind::Component;
      if (u.package == pkg.name()) {
        const PackageItem* it = pkg.GetItem(u.item);
        if (it == nullptr || it->type != PackageItemType::Component) {
          w.Fail("src", "names \"" + src + "\", which is not a component of this package");
        }
        nested = it->kind;
      }
      // Overrides of the nested component's own properties; all kinds are accepted for a
      // component of another package, whose kind is known only when it is made.
      if (u.package == pkg.name()) {
        ValidateKindProps(c, nested, w);
      } else {
        for (const auto& [n, k] : kComponentKinds) ValidateKindProps(c, k, w);
      }
      break;
    }
    case ObjectKind::List:
    case ObjectKind::Tree: {
      auto item = OptString(c, "defaultItem", w);
      // An empty defaultItem means the same as none at all, here and in BuildChild.
      if (item && !item->empty()) {
        ParsedURL u = Resolve(*item, pkg.name());
        if (!u.ok) w.Fail("defaultItem", "is \"" + *item + "\", not a component name or ui://package/item address");
        if (u.package == pkg.name()) {
          const PackageItem* it = pkg.GetItem(u.item);
          if (it == nullptr || it->type != PackageItemType::Component) {
            w.Fail("defaultItem", "names \"" + *item + "\", which is not a component of this package");
          }
        }
      }
      OptEnum(c, "layout", w, kLayouts), OptFloat(c, "lineGap", w), OptFloat(c, "columnGap", w);
      OptInt(c, "columnCount", w), OptInt(c, "lineCount", w), OptEnum(c, "selectionMode", w, kSelections);
      OptEnum(c, "scroll", w, kScrolls);
      if (auto n = OptInt(c, "items", w)) {
        if (*n < 0) w.Fail("items", "is " + std::to_string(*n) + ", must be >= 0");
        // Zero items need no template. A positive count makes BuildChild create items straight
        // away, so there must be something to make them from.
        if (*n > 0 && (!item || item->empty())) w.Fail("items", "needs a \"defaultItem\" to make items from");
      }
      if (kind == ObjectKind::Tree) OptFloat(c, "indent", w);
      break;
    }
    default: break;
  }
}

void PackageBuilder::ValidateComponent(const Package& pkg, PackageItem& item, const Json& def, const Where& w) {
  // Size and kind are the two results stored in the item itself. The other fields stay in the JSON
  // definition and are read again for each object built from it.
  if (auto s = OptVec2(def, "size", w)) item.size = NonNegative(*s, "size", w, true);
  item.kind = OptEnum(def, "kind", w, kComponentKinds).value_or(ObjectKind::Component);
  ValidateKindProps(def, item.kind, w);
  OptVec2(def, "pivot", w), OptBool(def, "anchor", w);

  // Controllers are checked before the children, because a child's gear refers to them and
  // ValidateChild trusts their shape.
  const Json* controllers = OptArray(def, "controllers", w);
  if (controllers != nullptr) {
    std::set<std::string> names;
    for (const auto& ct : *controllers) {
      if (!ct.is_object()) w.Fail("controllers", "must hold objects {\"name\", \"pages\"}");
      const std::string name = ReqString(ct, "name", w);
      if (!names.insert(name).second) w.Fail("controllers", "has two controllers named \"" + name + "\"");
      auto pages = OptStrings(ct, "pages", w);
      if (!pages) w.Fail("controllers." + name + ".pages", "is missing");
      if (const Json* sel = Find(ct, "selected")) {
        // The start page may be given by name or by index. With three pages the indices 0 to 2
        // pass; a name must be equal to one of the listed pages.
        const bool ok =
            (sel->is_string() && std::find(pages->begin(), pages->end(), sel->get<std::string>()) != pages->end()) ||
            (sel->is_number_integer() && sel->get<int>() >= 0 && sel->get<int>() < static_cast<int>(pages->size()));
        if (!ok) w.Fail("controllers." + name + ".selected", "is not one of its pages");
      }
    }
  }

  const Json* children = OptArray(def, "children", w);
  if (children != nullptr) {
    for (const auto& c : *children) ValidateChild(pkg, c, *children, controllers, w);
  }

  if (const Json* transitions = OptArray(def, "transitions", w)) {
    for (const auto& t : *transitions) {
      if (!t.is_object()) w.Fail("transitions", "must hold objects {\"name\", \"items\"}");
      const std::string tname = ReqString(t, "name", w);
      const Json* items = OptArray(t, "items", w);
      // A transition without items is legal and is later created empty.
      if (items == nullptr) continue;
      const std::string field = "transitions." + tname;
      for (const auto& it : *items) {
        if (!it.is_object()) w.Fail(field + ".items", "must hold objects");
        OptFloat(it, "time", w), OptFloat(it, "duration", w);
        const std::string target = OptString(it, "target", w).value_or("");
        if (!target.empty()) {
          bool found = false;
          if (children != nullptr) {
            // The children have passed ValidateChild by now, so they are known to be objects and
            // can be asked for a name directly.
            for (const auto& c : *children) found = found || (c.contains("name") && c["name"] == target);
          }
          if (!found) w.Fail(field + ".target", "names \"" + target + "\", which is not a child");
        }
        if (!it.contains("property")) w.Fail(field + ".property", "is missing");
        const TransitionProperty prop = *OptEnum(it, "property", w, kProperties);
        for (const char* key : {"from", "to"}) {
          const Json* v = Find(it, key);
          if (v == nullptr) {
            // "to" is required, while "from" may be left out; building then leaves hasFrom unset
            // for the item.
            if (std::string_view(key) == "to") w.Fail(field + ".to", "is missing");
            continue;
          }
          // xy needs two entries and alpha one. Booleans are let through beside numbers so that
          // visible can be written as [true]; building turns them into 1 and 0.
          if (!v->is_array() || v->size() != TransitionValueCount(prop) ||
              !std::all_of(v->begin(), v->end(), [](const Json& e) { return e.is_number() || e.is_boolean(); })) {
            w.Fail(field + "." + key,
                   "must be an array of " + std::to_string(TransitionValueCount(prop)) + " number(s)");
          }
        }
        // An absent ease passes, since BuildComponent fills in a default name for it.
        if (auto ease = OptString(it, "ease", w); ease && !IsKnownEase(*ease)) {
          w.Fail(field + ".ease", "is \"" + *ease + "\", not a known ease");
        }
      }
    }
  }
}

// Lists the items of this package that building the definition would pull in, which are the edges
// CheckCycles walks. It relies on validated JSON: value() throws when a field has a type that does
// not fit its default.
std::vector<std::string> PackageBuilder::LocalRefs(const Package& pkg, const Json& def) {
  std::vector<std::string> out;
  auto it = def.find("children");
  if (it == def.end()) return out;
  for (const auto& c : *it) {
    const std::string type = c.value("type", "");
    std::string ref;
    if (type == "component") ref = c.value("src", "");
    if (type == "loader") ref = c.value("url", "");
    // A list or tree creates objects during building only when it starts with items. Without them
    // its defaultItem may name the enclosing component and still end.
    if ((type == "list" || type == "tree") && c.value("items", 0) > 0) ref = c.value("defaultItem", "");
    if (ref.empty()) continue;
    ParsedURL u = Resolve(ref, pkg.name());
    // References to other packages are left out, because those packages may not be loaded; the
    // nesting limit covers them during building.
    if (u.ok && u.package == pkg.name()) out.push_back(u.item);
  }
  return out;
}

void PackageBuilder::CheckCycles(const Package& pkg) {
  // operator[] adds an unknown name with 0, which therefore means not visited yet.
  std::map<std::string, int> state;  // 1 visiting, 2 done
  std::function<void(const PackageItem&, std::vector<std::string>&)> visit = [&](const PackageItem& item,
                                                                                 std::vector<std::string>& path) {
    state[item.name] = 1;
    path.push_back(item.name);
    for (const auto& ref : LocalRefs(pkg, item.def)) {
      const PackageItem* next = pkg.GetItem(ref);
      // A loader may point to an image or a movie clip. Those have no children, so they cannot be
      // part of a cycle.
      if (next == nullptr || next->type != PackageItemType::Component) continue;
      // Meeting an item that is still being visited closes a loop. If A holds B and B holds A, the
      // path is A, B when A turns up again, and the message reads "A -> B -> A".
      if (state[ref] == 1) {
        std::string chain;
        for (const auto& p : path) chain += p + " -> ";
        throw PackageError(pkg.file() + ": component '" + item.name + "': field \"children\" makes a cycle: " + chain +
                           ref);
      }
      // Finished items are not entered again, so a component used in many places is walked once.
      if (state[ref] == 0) visit(*next, path);
    }
    path.pop_back();
    state[item.name] = 2;
  };
  // Starts from each component not reached so far, since a package may hold several that do not
  // refer to one another.
  for (const auto& item : pkg.items()) {
    if (item->type == PackageItemType::Component && state[item->name] == 0) {
      std::vector<std::string> path;
      visit(*item, path);
    }
  }
}

std::unique_ptr<Package> PackageBuilder::Parse(std::string_view text, std::string_view label) {
  Json root;
  // The depth is tested on the raw text, before the parser builds a tree from it.
  if (engine::JsonNestsTooDeep(text)) {
    throw PackageError(std::string(label) + ": not valid JSON (arrays and objects nest deeper than " +
                       std::to_string(engine::kMaxJsonDepth) + " levels)");
  }
  try {
    root = Json::parse(text);
  } catch (const Json::exception& e) {
    // parse_error, and out_of_range for a number beyond a double (1e400).
    throw PackageError(std::string(label) + ": not valid JSON (" + e.what() + ")");
  }
  Where w{std::string(label), {}, {}};
  if (!root.is_object()) throw PackageError(w.file + ": the file must hold one JSON object");
  // The package is filled in privately and handed over at the end. If a check throws, the
  // unique_ptr frees it together with the items added so far.
  auto pkg = std::make_unique<Package>();
  pkg->file_ = w.file;
  pkg->name_ = ReqString(root, "name", w);

  // One set of names for images, clips, sounds and components. An address carries no type, so
  // GetItem could not tell apart two items that share a name.
  std::set<std::string> names;
  auto addItem = [&](PackageItemType type, const Json& e, const char* field) -> PackageItem& {
    if (!e.is_object()) w.Fail(field, "must hold objects");
    const std::string name = ReqString(e, "name", w);
    if (!names.insert(name).second) w.Fail(field, "has a second item named \"" + name + "\"");
    auto item = std::make_unique<PackageItem>();
    item->type = type;
    item->name = name;
    item->url = Package::MakeURL(pkg->name_, name);
    // A plain back pointer to the package. It stays right when the unique_ptr is moved into the
    // registry, because the Package object itself does not move.
    item->owner = pkg.get();
    // Items are held by pointer, so the reference returned here survives later growth of the
    // vector; the component pass below depends on that.
    pkg->items_.push_back(std::move(item));
    return *pkg->items_.back();
  };

  if (const Json* images = OptArray(root, "images", w)) {
    for (const auto& e : *images) {
      PackageItem& it = addItem(PackageItemType::Image, e, "images");
      Where iw{w.file, "image " + it.name, {}};
      // An image without a size counts as 0 x 0, in which case non-zero scale9 insets fail the
      // check below.
      it.size = NonNegative(OptVec2(e, "size", iw).value_or(Vec2{}), "size", iw, true);
      it.color = OptColor(e, "color", iw).value_or(Color::White());
      it.file = OptString(e, "file", iw).value_or("");
      if (e.contains("scale9")) {
        const Json& g = e.at("scale9");
        if (!g.is_array() || g.size() != 4) iw.Fail("scale9", "must be [left, top, right, bottom]");
        std::array<float, 4> insets{};
        for (size_t i = 0; i < 4; ++i) {
          // A non-number is turned into -1, so that one range test rejects wrong types and
          // negative values alike.
          const double v = g[i].is_number() ? g[i].get<double>() : -1.0;
          if (!(v >= 0.0 && v <= 1e6)) iw.Fail("scale9", "holds numbers from 0 to 1e6");
          insets[i] = static_cast<float>(v);
        }
        // Opposite insets must fit side by side. For an image 32 wide, left 10 and right 12 take
        // 22 and pass, while 20 and 20 take 40 and fail.
        if (insets[0] + insets[2] > it.size.x || insets[1] + insets[3] > it.size.y)
          iw.Fail("scale9", "insets wider or taller than the image");
        it.scale9 = insets;
      }
    }
  }
  if (const Json* clips = OptArray(root, "movieClips", w)) {
    for (const auto& e : *clips) {
      PackageItem& it = addItem(PackageItemType::MovieClip, e, "movieClips");
      Where iw{w.file, "movie clip " + it.name, {}};
      it.size = NonNegative(OptVec2(e, "size", iw).value_or(Vec2{}), "size", iw, true);
      it.frames = OptInt(e, "frames", iw).value_or(1);
      if (it.frames < 1) iw.Fail("frames", "must be >= 1");
      it.interval = OptFloat(e, "interval", iw).value_or(0.1f);
      // A positive number too small for a float has become 0 by now and is refused as well.
      if (!(it.interval > 0.f)) iw.Fail("interval", "must be > 0");
      it.file = OptString(e, "file", iw).value_or("");
    }
  }
  if (const Json* sounds = OptArray(root, "sounds", w)) {
    for (const auto& e : *sounds) {
      PackageItem& it = addItem(PackageItemType::Sound, e, "sounds");
      // Sounds must name a file; images and movie clips may leave it empty.
      it.file = ReqString(e, "file", Where{w.file, "sound " + it.name, {}});
    }
  }
  // Components are handled in two passes. The first registers their names, so that in the second a
  // component may refer to one that stands later in the file.
  std::vector<std::pair<PackageItem*, const Json*>> comps;
  if (const Json* components = OptArray(root, "components", w)) {
    for (const auto& e : *components) {
      PackageItem& it = addItem(PackageItemType::Component, e, "components");
      comps.emplace_back(&it, &e);
    }
  }
  for (auto& [item, def] : comps) {
    ValidateComponent(*pkg, *item, *def, Where{w.file, item->name, {}});
    // The definition is copied into the item because the parsed tree ends with this function,
    // while building needs the JSON for as long as the package is loaded.
    item->def = *def;
  }
  // Runs last, as it reads the definitions stored just above and expects them to be validated.
  CheckCycles(*pkg);
  return pkg;
}

// [SECTION] Building objects
// Definitions were validated when the package loaded, so the readers cannot fail here;
// a reference to another package is the one thing checked now.

namespace {
const Where kBuilt{};  // readers need a Where; validated data never reaches Fail

// Disposes an object that is not yet attached when building it throws, so that a failed
// creation leaves nothing alive.
class DisposeOnThrow {
 public:
  // Remembers how many exceptions are in flight at this point. Comparing counts, rather than
  // asking whether there is one, keeps the guard right when it is itself used during unwinding: it
  // starts at 1 and a normal exit still sees 1.
  explicit DisposeOnThrow(Object* o) : obj_(o), exceptions_(std::uncaught_exceptions()) {}
  ~DisposeOnThrow() {
    // On a normal exit the count has not grown and the object is left alone for the caller. The
    // disposed test avoids touching an object that the failing step has already disposed.
    if (std::uncaught_exceptions() > exceptions_ && obj_ != nullptr && !obj_->isDisposed()) obj_->Dispose();
  }
  DisposeOnThrow(const DisposeOnThrow&) = delete;
  DisposeOnThrow& operator=(const DisposeOnThrow&) = delete;

 private:
  Object* obj_;
  int exceptions_;
};
}  // namespace

// Applies the fields shared by the child kinds. Absent fields leave the object as it is, so values
// set earlier from the package item survive unless the child overrides them.
void PackageBuilder::ApplyCommon(Object* o, const Json& c) {
  if (auto n = OptString(c, "name", kBuilt)) o->SetName(*n);
  // "anchor" is read along with "pivot"; without a pivot it has no effect.
  if (auto p = OptVec2(c, "pivot", kBuilt)) o->SetPivot(p->x, p->y, OptBool(c, "anchor", kBuilt).value_or(false));
  if (auto s = OptVec2(c, "size", kBuilt)) {
    Vec2 v = NonNegative(*s, "size", kBuilt, false);
    o->SetSize(v.x, v.y);
  }
  if (auto p = OptVec2(c, "pos", kBuilt)) o->SetPosition(p->x, p->y);
  if (auto s = OptVec2(c, "scale", kBuilt)) o->SetScale(s->x, s->y);
  if (auto k = OptVec2(c, "skew", kBuilt)) o->SetSkew(k->x, k->y);
  if (auto r = OptFloat(c, "rotation", kBuilt)) o->SetRotation(*r);
  if (auto a = OptFloat(c, "alpha", kBuilt)) o->SetAlpha(std::clamp(*a, 0.f, 1.f));
  if (auto v = OptBool(c, "visible", kBuilt)) o->SetVisible(*v);
  if (auto t = OptBool(c, "touchable", kBuilt)) o->SetTouchable(*t);
  if (auto g = OptBool(c, "grayed", kBuilt)) o->SetGrayed(*g);
  if (auto f = OptBool(c, "focusable", kBuilt)) o->SetFocusable(*f);
  // Written directly instead of through SetSortingOrder: the object has no parent yet, so there is
  // nothing to reorder. AddChild comes later, in BuildComponent, when the value is in place.
  if (auto s = OptInt(c, "sortingOrder", kBuilt)) o->sortingOrder_ = std::max(0, *s);
}

void PackageBuilder::ApplyText(TextField* t, const Json& c) {
  // The sizing rule goes first: under the constructor's default (fit the text) the format
  // change below would shrink an authored box to the still empty text.
  const AutoSizeType dflt = c.contains("size") ? AutoSizeType::None : AutoSizeType::Both;
  t->SetAutoSize(OptEnum(c, "autoSize", kBuilt, kAutoSizes).value_or(dflt));
  // Starts from the field's present format, so properties the package does not mention keep their
  // defaults. The changes are collected in the copy and handed over in one call.
  TextFormat f = t->textFormat();
  if (auto v = OptString(c, "font", kBuilt)) f.font = *v;
  if (auto v = OptFloat(c, "fontSize", kBuilt)) f.size = std::max(0.f, *v);
  if (auto v = OptColor(c, "color", kBuilt)) f.color = *v;
  if (auto v = OptEnum(c, "align", kBuilt, kAligns)) f.align = *v;
  if (auto v = OptEnum(c, "verticalAlign", kBuilt, kVAligns)) f.verticalAlign = *v;
  if (auto v = OptFloat(c, "lineSpacing", kBuilt)) f.lineSpacing = *v;
  if (auto v = OptFloat(c, "letterSpacing", kBuilt)) f.letterSpacing = *v;
  if (auto v = OptBool(c, "bold", kBuilt)) f.bold = *v;
  if (auto v = OptBool(c, "italic", kBuilt)) f.italic = *v;
  if (auto v = OptBool(c, "underline", kBuilt)) f.underline = *v;
  t->SetTextFormat(f);
  if (auto v = OptBool(c, "singleLine", kBuilt)) t->SetSingleLine(*v);
  // The text goes in after format and line mode, so it is first set under the authored style.
  if (auto v = OptString(c, "text", kBuilt)) t->SetText(*v);
  if (auto* in = dynamic_cast<TextInput*>(t)) {
    if (auto v = OptString(c, "prompt", kBuilt)) in->SetPromptText(*v);
    if (auto v = OptString(c, "restrict", kBuilt)) in->SetRestrict(*v);
    if (auto v = OptInt(c, "maxLength", kBuilt)) in->SetMaxLength(*v);
    if (auto v = OptInt(c, "keyboardType", kBuilt)) in->SetKeyboardType(*v);
    if (auto v = OptBool(c, "password", kBuilt)) in->SetDisplayAsPassword(*v);
  }
}

// Goes by the real class of the object, not by the kind in the package. An extension class derived
// from Button gets the button fields, while one derived from plain Component takes just the first
// block.
void PackageBuilder::ApplyKindProps(Object* o, const Json& j) {
  if (auto* comp = dynamic_cast<Component*>(o)) {
    if (auto v = OptBool(j, "opaque", kBuilt)) comp->SetOpaque(*v);
    if (auto v = OptBool(j, "clip", kBuilt)) comp->SetClipChildren(*v);
  }
  if (auto* b = dynamic_cast<Button*>(o)) {
    // The mode is set before the selected state, so the selection is applied to a button that
    // already has its final mode.
    if (auto v = OptEnum(j, "mode", kBuilt, kButtonModes)) b->SetMode(*v);
    if (auto v = OptString(j, "title", kBuilt)) b->SetTitle(*v);
    if (auto v = OptString(j, "icon", kBuilt)) b->SetIcon(*v);
    if (auto v = OptBool(j, "selected", kBuilt)) b->SetSelected(*v);
    if (auto v = OptString(j, "sound", kBuilt)) b->SetSound(*v);
    if (auto v = OptFloat(j, "soundVolume", kBuilt)) b->SetSoundVolumeScale(*v);
    if (auto v = OptColor(j, "titleColor", kBuilt)) b->SetTitleColor(*v);
    if (auto v = OptFloat(j, "titleFontSize", kBuilt)) b->SetTitleFontSize(*v);
  } else if (auto* l = dynamic_cast<Label*>(o)) {
    if (auto v = OptString(j, "title", kBuilt)) l->SetTitle(*v);
    if (auto v = OptString(j, "icon", kBuilt)) l->SetIcon(*v);
    if (auto v = OptColor(j, "titleColor", kBuilt)) l->SetTitleColor(*v);
    if (auto v = OptFloat(j, "titleFontSize", kBuilt)) l->SetTitleFontSize(*v);
  } else if (auto* p = dynamic_cast<ProgressBar*>(o)) {
    // Min and max go in before the value, so the value is set with the authored range in place.
    if (auto v = OptFloat(j, "min", kBuilt)) p->SetMin(*v);
    if (auto v = OptFloat(j, "max", kBuilt)) p->SetMax(*v);
    if (auto v = OptFloat(j, "value", kBuilt)) p->SetValue(*v);
    if (auto v = OptEnum(j, "titleType", kBuilt, kTitleTypes)) p->SetTitleType(*v);
  } else if (auto* s = dynamic_cast<Slider*>(o)) {
    // The whole-number rule and the range are settled before the value arrives.
    if (auto v = OptBool(j, "wholeNumbers", kBuilt)) s->SetWholeNumbers(*v);
    if (auto v = OptFloat(j, "min", kBuilt)) s->SetMin(*v);
    if (auto v = OptFloat(j, "max", kBuilt)) s->SetMax(*v);
    if (auto v = OptFloat(j, "value", kBuilt)) s->SetValue(*v);
  } else if (auto* cb = dynamic_cast<ComboBox*>(o)) {
    // Items come first and the selected index last, as the index refers to the authored items.
    if (auto v = OptStrings(j, "items", kBuilt)) cb->SetItems(*v);
    if (auto v = OptStrings(j, "values", kBuilt)) cb->SetValues(*v);
    if (auto v = OptStrings(j, "icons", kBuilt)) cb->SetIcons(*v);
    if (auto v = OptInt(j, "visibleItemCount", kBuilt)) cb->SetVisibleItemCount(*v);
    if (auto v = OptInt(j, "selected", kBuilt)) cb->SetSelectedIndex(*v);
  }
}

// Makes one child and returns it unattached; the caller adds it to the component. Links to
// siblings are left out here because some of those siblings may not exist yet.
Object* PackageBuilder::BuildChild(const Package& pkg, const Json& c, int depth, const std::string& componentWhere) {
  // Only messages need the child's full description.
  auto where = [&] { return componentWhere + ", child '" + c.value("name", std::string()) + "'"; };
  const ObjectKind kind = *OptEnum(c, "type", kBuilt, kChildKinds);
  Object* o = nullptr;
  switch (kind) {
    case ObjectKind::TextField: o = Create<TextField>(); break;
    case ObjectKind::RichTextField: o = Create<RichTextField>(); break;
    case ObjectKind::TextInput: o = Create<TextInput>(); break;
    case ObjectKind::Image: {
      auto* img = Create<Image>();
      ParsedURL u = Resolve(c["src"].get<std::string>(), pkg.name());
      img->SetSrc(Package::MakeURL(u.package, u.item));
      // The lookup is repeated at build time because the image may belong to another package. If
      // that one is not loaded, the source is kept and a warning logged, so the component still
      // gets built.
      if (const PackageItem* it = Package::GetItemByURL(img->src());
          it != nullptr && it->type == PackageItemType::Image) {
        // Size and colour of the package item are defaults: the child's own colour follows below,
        // and ApplyCommon sets an authored size at the end.
        img->SetSize(it->size.x, it->size.y);
        img->SetColor(it->color);
        img->SetResource(it->url, it);
      } else {
        engine::Log::Warning(where() + ": image \"" + img->src() + "\" is not loaded; drawn as an empty box");
      }
      if (auto v = OptColor(c, "color", kBuilt)) img->SetColor(*v);
      if (auto v = OptEnum(c, "flip", kBuilt, kFlips)) img->SetFlip(*v);
      if (auto v = OptFloat(c, "fillAmount", kBuilt)) img->SetFillAmount(*v);
      o = img;
      break;
    }
    case ObjectKind::Graph: {
      auto* g = Create<Graph>();
      const ShapeType shape = OptEnum(c, "shape", kBuilt, kShapes).value_or(ShapeType::Empty);
      const Color fill = OptColor(c, "fillColor", kBuilt).value_or(Color::White());
      // Drawing needs the size now, before ApplyCommon has run, so it is read here as well. An
      // absent size draws a 0 x 0 shape.
      const Vec2 size = NonNegative(OptVec2(c, "size", kBuilt).value_or(Vec2{}), "size", kBuilt, false);
      if (shape == ShapeType::Rect) {
        g->DrawRect(size.x, size.y, OptFloat(c, "lineSize", kBuilt).value_or(0.f),
                    OptColor(c, "lineColor", kBuilt).value_or(Color::Black()), fill);
      } else if (shape == ShapeType::Ellipse) {
        g->DrawEllipse(size.x, size.y, fill);
      } else {
        g->SetColor(fill);
      }
      o = g;
      break;
    }
    case ObjectKind::Loader: {
      auto* l = Create<Loader>();
      // The loader is not attached to anything yet, so if one of the steps below throws, this
      // guard is what disposes it.
      DisposeOnThrow guard(l);
      ApplyCommon(l, c);  // the size first, so that the fill mode sees it
      if (auto v = OptEnum(c, "fill", kBuilt, kFills)) l->SetFill(*v);
      if (auto v = OptEnum(c, "align", kBuilt, kAligns)) l->SetAlign(*v);
      if (auto v = OptEnum(c, "verticalAlign", kBuilt, kVAligns)) l->SetVerticalAlign(*v);
      if (auto v = OptBool(c, "autoSize", kBuilt)) l->SetAutoSize(*v);
      if (auto v = OptColor(c, "color", kBuilt)) l->SetColor(*v);
      if (auto v = OptString(c, "url", kBuilt); v && !v->empty()) {
        ParsedURL u = Resolve(*v, pkg.name());
        l->SetURL(v->rfind("ui://", 0) == 0 || !u.ok ? *v : Package::MakeURL(u.package, u.item));
      }
      o = l;
      break;
    }
    case ObjectKind::Loader3D: {
      auto* l = Create<Loader3D>();
      if (auto v = OptString(c, "url", kBuilt)) l->SetURL(*v);
      o = l;
      break;
    }
    case ObjectKind::Group: o = Create<Group>(); break;
    case ObjectKind::MovieClip: {
      auto* m = Create<MovieClip>();
      ParsedURL u = Resolve(c["src"].get<std::string>(), pkg.name());
      if (const PackageItem* it = Package::GetItemByURL(Package::MakeURL(u.package, u.item));
          it != nullptr && it->type == PackageItemType::MovieClip) {
        // Count and interval come from the item, and the authored start frame follows after them,
        // when the clip knows how many frames it has.
        m->SetSize(it->size.x, it->size.y);
        m->SetFrameCount(it->frames);
        m->SetInterval(it->interval);
        m->SetResource(it->url, it);
      }
      if (auto v = OptBool(c, "playing", kBuilt)) m->SetPlaying(*v);
      if (auto v = OptInt(c, "frame", kBuilt)) m->SetFrame(*v);
      o = m;
      break;
    }
    case ObjectKind::Component: {
      ParsedURL u = Resolve(c["src"].get<std::string>(), pkg.name());
      const std::string url = Package::MakeURL(u.package, u.item);
      const PackageItem* it = Package::GetItemByURL(url);
      // Unlike an image, a component that cannot be found stops the whole creation, since there is
      // nothing to show in its place. For a reference to another package this is the first time it
      // is looked up.
      if (it == nullptr || it->type != PackageItemType::Component) {
        throw std::logic_error(where() + ": field \"src\": no component at " + url + " (is package '" + u.package +
                               "' loaded?)");
      }
      // The user class given for the outer object is not passed down, so it applies to the top
      // level alone. A factory bound with SetExtension is still picked up for the nested
      // component.
      o = BuildComponent(*it, nullptr, depth + 1);
      // The overrides written on the child come after the nested component is complete, so its
      // OnConstruct has run with the values of its own definition.
      ApplyKindProps(o, c);
      break;
    }
    case ObjectKind::List:
    case ObjectKind::Tree: {
      List* list = kind == ObjectKind::Tree ? Create<Tree>() : Create<List>();
      DisposeOnThrow guard(list);
      // Name, size and the other common fields are set ahead of the list settings, so that items
      // created further down are made for a list that has its authored size.
      ApplyCommon(list, c);
      if (auto v = OptString(c, "defaultItem", kBuilt); v && !v->empty()) {
        ParsedURL u = Resolve(*v, pkg.name());
        list->SetDefaultItem(Package::MakeURL(u.package, u.item));
      }
      if (auto v = OptEnum(c, "layout", kBuilt, kLayouts)) list->SetLayout(*v);
      if (auto v = OptFloat(c, "lineGap", kBuilt)) list->SetLineGap(*v);
      if (auto v = OptFloat(c, "columnGap", kBuilt)) list->SetColumnGap(*v);
      if (auto v = OptInt(c, "columnCount", kBuilt)) list->SetColumnCount(*v);
      if (auto v = OptInt(c, "lineCount", kBuilt)) list->SetLineCount(*v);
      if (auto v = OptEnum(c, "selectionMode", kBuilt, kSelections)) list->SetSelectionMode(*v);
      if (auto v = OptEnum(c, "scroll", kBuilt, kScrolls)) list->SetScrollType(*v);
      if (auto* tree = dynamic_cast<Tree*>(list)) {
        if (auto v = OptFloat(c, "indent", kBuilt)) tree->SetIndent(*v);
      }
      if (auto n = OptInt(c, "items", kBuilt); n && *n > 0) {
        // The items would sit one level below this child. At depth 32 their depth would be 33,
        // which is refused just as BuildComponent refuses it.
        if (depth + 1 > kMaxNesting) {
          throw std::logic_error(where() + ": components nest deeper than " + std::to_string(kMaxNesting) + " levels");
        }
        // Comes after the default item and the layout settings, because a count creates items from
        // them.
        list->SetNumItems(*n);
      }
      o = list;
      break;
    }
    default: break;
  }
  // Runs after the kind's own setup, so the child's name, size and pivot replace those of the
  // package item. A nested component has its relations by now: if it was authored 200 wide and is
  // placed at 300, its children with a width relation grow by 100.
  ApplyCommon(o, c);
  if (auto* t = dynamic_cast<TextField*>(o)) ApplyText(t, c);
  return o;
}

// Builds a component in a fixed order: object, size, controllers, children, links between them,
// transitions, kind fields, OnConstruct. Later steps look up what earlier ones made. The result is
// not attached to anything and belongs to the caller.
Component* PackageBuilder::BuildComponent(const PackageItem& item, const Package::Factory* userClass, int depth) {
  if (depth > kMaxNesting) {
    throw std::logic_error("ui::Package: " + item.url + " nests components deeper than " + std::to_string(kMaxNesting) +
                           " levels (a cycle across packages?)");
  }
  const Json& def = item.def;
  const Package& pkg = *item.owner;
  Component* comp = nullptr;
  bool extension = false;
  const auto& bound = Reg("CreateObject").extensions;
  const auto binding = bound.find(item.url);
  // Order of choice: the class passed to this call, then the one bound to the address, then the
  // built-in class for the item's kind.
  if (userClass != nullptr && *userClass) {
    comp = (*userClass)();
    extension = true;
  } else if (binding != bound.end()) {
    comp = binding->second();
    extension = true;
  } else {
    switch (item.kind) {
      case ObjectKind::Button: comp = Create<Button>(); break;
      case ObjectKind::Label: comp = Create<Label>(); break;
      case ObjectKind::ProgressBar: comp = Create<ProgressBar>(); break;
      case ObjectKind::Slider: comp = Create<Slider>(); break;
      case ObjectKind::ComboBox: comp = Create<ComboBox>(); break;
      default: comp = Create<Component>(); break;
    }
  }
  if (comp == nullptr) throw std::logic_error("ui::Package: the class bound to " + item.url + " made no object");
  const std::string where = pkg.file() + ": component '" + item.name + "'";
  try {
    comp->SetResource(item.url, &item);
    comp->SetName(item.name);
    // Set while there are no children, so no relation reacts to this first sizing. The authored
    // size is also kept as the initial size.
    comp->SetSize(item.size.x, item.size.y);
    comp->SetInitSize(item.size);
    if (auto p = OptVec2(def, "pivot", kBuilt))
      comp->SetPivot(p->x, p->y, OptBool(def, "anchor", kBuilt).value_or(false));

    if (auto it = def.find("controllers"); it != def.end()) {
      for (const auto& ct : *it) {
        Controller* c = comp->AddController(ct["name"].get<std::string>(), ct["pages"].get<std::vector<std::string>>());
        // The start page may be a name or an index, as validation allows. Without the field the
        // controller keeps the page it was created with.
        if (auto sel = ct.find("selected"); sel != ct.end()) {
          if (sel->is_string()) {
            c->SetSelectedPage(sel->get<std::string>());
          } else {
            c->SetSelectedIndex(sel->get<int>());
          }
        }
      }
    }

    if (auto it = def.find("children"); it != def.end()) {
      const Json& children = *it;
      std::vector<Object*> built;
      built.reserve(children.size());
      for (const auto& c : children) {
        Object* o = BuildChild(pkg, c, depth, where);
        built.push_back(o);
        // Added as soon as it is built, so that if a later child throws, disposing the component
        // takes this one with it. Children are added in the order of the file.
        comp->AddChild(o);
      }
      // Second pass over the children. Groups and relations may name a sibling further down the
      // file, so they are resolved once the children have been added.
      for (size_t i = 0; i < children.size(); ++i) {
        const Json& c = children[i];
        Object* o = built[i];
        if (auto g = c.find("group"); g != c.end()) o->SetGroup(comp->GetChild<Group>(g->get<std::string>()));
        if (auto gear = c.find("gear"); gear != c.end()) {
          o->SetDisplayPages((*gear)["controller"].get<std::string>(),
                             (*gear)["pages"].get<std::vector<std::string>>());
        }
        if (auto rels = c.find("relations"); rels != c.end()) {
          for (const auto& r : *rels) {
            const std::string target = r.value("target", std::string());
            // An empty target relates the child to the component itself, the usual way to make it
            // follow the component's size.
            Object* t = target.empty() ? static_cast<Object*>(comp) : comp->GetChild(target);
            for (const auto& type : r["types"]) {
              Json one = Json::object();
              one["t"] = type;
              o->AddRelation(t, *OptEnum(one, "t", kBuilt, kRelations));
            }
          }
        }
      }
      for (Object* o : built) {
        if (auto* g = dynamic_cast<Group*>(o)) {
          // A group with no authored size takes its bounds from its members. That has to wait for
          // the loop above, where membership is assigned.
          if (o->width() == 0.f && o->height() == 0.f) g->EnsureBoundsCorrect();
        }
      }
    }

    if (auto it = def.find("transitions"); it != def.end()) {
      for (const auto& t : *it) {
        Transition* tr = comp->AddTransition(t["name"].get<std::string>());
        if (auto items = t.find("items"); items != t.end()) {
          for (const auto& e : *items) {
            TransitionItem ti;
            ti.time = e.value("time", 0.f);
            ti.target = e.value("target", std::string());
            ti.property = *OptEnum(e, "property", kBuilt, kProperties);
            ti.duration = e.value("duration", 0.f);
            // The default applies when the package gives no ease; a name that is given has been
            // checked against the known ones at load.
            ti.ease = e.value("ease", std::string("OutQuad"));
            // Fills one or two values; for a single-value property the second stays as
            // TransitionItem set it. Booleans become 1 or 0, so visible [false] is stored as 0.
            auto read = [](const Json& arr, float out[2]) {
              for (size_t k = 0; k < arr.size() && k < 2; ++k)
                out[k] = arr[k].is_boolean() ? (arr[k].get<bool>() ? 1.f : 0.f) : arr[k].get<float>();
            };
            if (auto f = e.find("from"); f != e.end()) {
              ti.hasFrom = true;
              read(*f, ti.from);
            }
            read(e["to"], ti.to);
            tr->AddItem(std::move(ti));
          }
        }
      }
    }

    // Applied after children, controllers and transitions are there. OnConstruct follows, so user
    // code in it finds the component complete.
    ApplyKindProps(comp, def);
    comp->OnConstruct();
    if (extension) comp->SetFrameUpdate(true);
  } catch (...) {
    // Children added so far are part of the component and go with it. The exception is passed on
    // after that, so the caller still learns the cause.
    comp->Dispose();  // nothing half-built stays alive
    throw;
  }
  return comp;
}

// Dispatches on the item's type. For an image or movie clip the item's stored values are enough,
// while a component is built from its JSON definition. userClass and depth matter to components
// alone.
Object* PackageBuilder::CreateItem(const PackageItem& item, const Package::Factory* userClass, int depth) {
  switch (item.type) {
    case PackageItemType::Component: return BuildComponent(item, userClass, depth);
    case PackageItemType::Image: {
      auto* img = Create<Image>();
      img->SetResource(item.url, &item);
      img->SetName(item.name);
      img->SetSrc(item.url);
      img->SetSize(item.size.x, item.size.y);
      img->SetColor(item.color);
      return img;
    }
    case PackageItemType::MovieClip: {
      auto* m = Create<MovieClip>();
      m->SetResource(item.url, &item);
      m->SetName(item.name);
      m->SetSize(item.size.x, item.size.y);
      m->SetFrameCount(item.frames);
      m->SetInterval(item.interval);
      return m;
    }
    case PackageItemType::Sound: break;
  }
  // Reached for sounds, whose case leaves the switch without an object.
  throw std::logic_error("ui::Package: " + item.url + " is a sound; sounds are played, not created");
}

// [SECTION] Public entry points

const std::filesystem::path& Package::assetsRoot() {
  // Called for its exception: without a stage it throws with the name of this function before
  // Stage::Current is used.
  Reg("assetsRoot");
  return Stage::Current().assetsRoot();
}

std::string Package::MakeURL(std::string_view package, std::string_view item) {
  return "ui://" + std::string(package) + "/" + std::string(item);
}

Package* Package::AddPackage(std::string_view path) {
  std::string label = std::string(path) + ".json";
  PackageRegistry& reg = Reg("AddPackage");
  for (auto& p : reg.packages) {
    // Packages are compared by label, so a second call for "ui/menu" finds "ui/menu.json" and
    // returns it without reading the file again. Changes on disk are not picked up while the
    // package stays loaded.
    if (p->file_ == label) return p.get();
  }
  const std::filesystem::path file = Stage::Current().assetsRoot() / label;
  // Opened as binary, so the bytes reach the parser without line-ending conversion.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw PackageError(label + ": package file not found (looked for " + file.string() + ")");
  std::stringstream ss;
  ss << in.rdbuf();
  return AddPackageFromText(ss.str(), label);
}

Package* Package::AddPackageFromText(std::string_view json, std::string_view fileLabel) {
  PackageRegistry& reg = Reg("AddPackageFromText");
  // Parsing comes first because the name stands inside the text. As a result invalid text throws
  // even when a package with the same label is already loaded.
  std::unique_ptr<Package> pkg = PackageBuilder::Parse(json, fileLabel);
  if (Package* existing = GetByName(pkg->name())) {
    // Same name and same label count as the same package: the loaded one is returned and the fresh
    // copy dropped. The same name under another label throws, because addresses could not tell the
    // two apart.
    if (existing->file_ == pkg->file_) return existing;
    throw PackageError(pkg->file_ + ": field \"name\": package '" + pkg->name() + "' is already loaded from " +
                       existing->file_);
  }
  reg.packages.push_back(std::move(pkg));
  // The registry owns the package and the caller gets a plain pointer, which is valid until the
  // package is removed.
  return reg.packages.back().get();
}

Package* Package::GetByName(std::string_view name) {
  PackageRegistry* reg = RegIfAny();
  if (reg == nullptr) return nullptr;
  for (auto& p : reg->packages) {
    if (p->name_ == name) return p.get();
  }
  return nullptr;
}

void Package::RemovePackage(std::string_view name) {
  // Does nothing when no stage is alive or no package has this name. Extensions bound to its
  // addresses stay registered.
  if (PackageRegistry* reg = RegIfAny()) std::erase_if(reg->packages, [&](const auto& p) { return p->name_ == name; });
}

void Package::RemoveAllPackages() {
  if (PackageRegistry* reg = RegIfAny()) reg->packages.clear();
}

const PackageItem* Package::GetItem(std::string_view name) const {
  // A name is unique within a package, so the first match is the right one.
  for (const auto& it : items_) {
    if (it->name == name) return it.get();
  }
  return nullptr;
}

const PackageItem* Package::GetItemByURL(std::string_view url) {
  ParsedURL u = ParseURL(url);
  // A malformed address, a package that is not loaded and an unknown item all give nullptr.
  // Callers that need to tell these cases apart do the steps themselves, as CreateObjectFromURL
  // does.
  if (!u.ok) return nullptr;
  const Package* p = GetByName(u.package);
  return p != nullptr ? p->GetItem(u.item) : nullptr;
}

Object* Package::CreateObject(std::string_view package, std::string_view item) {
  const Package* p = GetByName(package);
  if (p == nullptr) {
    throw std::logic_error("ui::Package::CreateObject: package '" + std::string(package) +
                           "' is not loaded (AddPackage first)");
  }
  const PackageItem* it = p->GetItem(item);
  if (it == nullptr) {
    throw std::logic_error("ui::Package::CreateObject: package '" + std::string(package) + "' (" + p->file_ +
                           ") has no item '" + std::string(item) + "'");
  }
  return PackageBuilder::CreateItem(*it, nullptr, 0);
}

// Passes an empty factory, which the other overload treats as no user class.
Object* Package::CreateObjectFromURL(std::string_view url) { return CreateObjectFromURL(url, Factory{}); }

Object* Package::CreateObjectFromURL(std::string_view url, const Factory& userClass) {
  ParsedURL u = ParseURL(url);
  if (!u.ok) {
    throw std::logic_error("ui::Package::CreateObjectFromURL: \"" + std::string(url) +
                           "\" is not a ui://package/item address");
  }
  const Package* p = GetByName(u.package);
  if (p == nullptr) {
    throw std::logic_error("ui::Package::CreateObjectFromURL: package '" + u.package + "' of " + std::string(url) +
                           " is not loaded (AddPackage first)");
  }
  const PackageItem* it = p->GetItem(u.item);
  if (it == nullptr) {
    throw std::logic_error("ui::Package::CreateObjectFromURL: package '" + u.package + "' (" + p->file_ +
                           ") has no item '" + u.item + "'");
  }
  // A factory makes a Component, so it cannot stand in for an image or a movie clip. Saying so
  // here is better than ignoring the class silently.
  if (userClass && it->type != PackageItemType::Component) {
    throw std::logic_error("ui::Package::CreateObjectFromURL: " + std::string(url) +
                           " is not a component; a user class applies to components only");
  }
  // An empty factory becomes nullptr, so that BuildComponent goes on to the bound extension or the
  // built-in class. Depth starts at 0 for the outermost object.
  return PackageBuilder::CreateItem(*it, userClass ? &userClass : nullptr, 0);
}

void Package::SetExtension(std::string_view url, Factory factory) {
  // The form of the address is checked, not the item, so a class can be bound before its package
  // is loaded.
  if (!ParseURL(url).ok) {
    throw std::logic_error("ui::Package::SetExtension: \"" + std::string(url) +
                           "\" is not a ui://package/item address");
  }
  if (!factory) throw std::logic_error("ui::Package::SetExtension(" + std::string(url) + "): empty factory");
  // A second binding for the same address replaces the first. BuildComponent looks it up at each
  // creation, so objects that already exist keep the class they were made with.
  Reg("SetExtension").extensions[std::string(url)] = std::move(factory);
}

void Package::RemoveExtension(std::string_view url) {
  PackageRegistry* reg = RegIfAny();
  if (reg == nullptr) return;
  auto it = reg->extensions.find(url);
  // Removing an address that has no binding does nothing. Later objects for it get the built-in
  // class again.
  if (it != reg->extensions.end()) reg->extensions.erase(it);
}

}  // namespace ui
