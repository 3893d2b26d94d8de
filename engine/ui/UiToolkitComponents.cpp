/*
 * Describes the UI components to the registry as a type name plus named properties, most of them a
 * getter and a setter lambda that forward to the component's own methods. Image and Label first
 * pass through a shared template that adds what graphics have in common, then gain their own
 * fields; the other types are built and handed over in a single expression. The strings are
 * separate from the C++ names, so renaming a method does not change the name a property is
 * registered under.
 */
#include "engine/ui/UiToolkitComponents.h"

#include "engine/content/ComponentType.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The colour and raycast flag every graphic shares.
template <class G>
ComponentType<G>& GraphicFields(ComponentType<G>& type) {
  // `type` depends on G, so the compiler needs the `template` keyword to read `Property<...>` as a
  // template call. The chain is returned by reference so that the caller can go on adding fields
  // to the same description.
  return type
      .template Property<Color>(
          "color", [](const G& g) { return g.Color(); }, [](G& g, const Color& c) { g.Color(c); })
      .template Property<bool>(
          "raycastTarget", [](const G& g) { return g.RaycastTarget(); },
          [](G& g, const bool& on) { g.RaycastTarget(on); });
}

}  // namespace

void RegisterUiToolkitComponents(ComponentRegistry& registry) {
  // Setters call the component's methods instead of writing its fields, so whatever a method does
  // on a change also happens for values that arrive through a property.
  registry.Add(ComponentType<Canvas>("Canvas")
                   .Property<Vec2>(
                       "referenceResolution", [](const Canvas& c) { return c.ReferenceResolution(); },
                       [](Canvas& c, const Vec2& v) { c.ReferenceResolution(v); })
                   .Property<float>(
                       "matchWidthOrHeight", [](const Canvas& c) { return c.MatchWidthOrHeight(); },
                       [](Canvas& c, const float& v) { c.MatchWidthOrHeight(v); })
                   .Property<int>(
                       "sortOrder", [](const Canvas& c) { return c.SortOrder(); },
                       [](Canvas& c, const int& v) { c.SortOrder(v); }));

  // The getter of anchoredPosition gives (0, 0) without looking at the rectangle, so a value read
  // through this property says nothing about where the rectangle is; only the setter reaches it.
  registry.Add(ComponentType<RectTransform>("RectTransform")
                   .Property<Vec2>(
                       "anchorMin", [](const RectTransform& r) { return r.AnchorMin(); },
                       [](RectTransform& r, const Vec2& v) { r.AnchorMin(v); })
                   .Property<Vec2>(
                       "anchorMax", [](const RectTransform& r) { return r.AnchorMax(); },
                       [](RectTransform& r, const Vec2& v) { r.AnchorMax(v); })
                   .Property<Vec2>(
                       "pivot", [](const RectTransform& r) { return r.Pivot(); },
                       [](RectTransform& r, const Vec2& v) { r.Pivot(v); })
                   .Property<Vec2>(
                       "sizeDelta", [](const RectTransform& r) { return r.SizeDelta(); },
                       [](RectTransform& r, const Vec2& v) { r.SizeDelta(v); })
                   .Property<Vec2>(
                       "anchoredPosition", [](const RectTransform&) { return Vec2(0.0f); },
                       [](RectTransform& r, const Vec2& v) { r.AnchoredPosition(v); }));

  // A named variable, because GraphicFields takes a non-const reference, which a temporary cannot
  // bind to.
  ComponentType<Image> image("Image");
  GraphicFields(image)
      .Property<std::string>(
          "sprite", [](const Image& i) { return i.Sprite(); }, [](Image& i, const std::string& s) { i.Sprite(s); })
      .Property<float>(
          "fillAmount", [](const Image& i) { return i.FillAmount(); },
          [](Image& i, const float& f) { i.FillAmount(f); })
      .Property<int>(
          "fillDirection", [](const Image& i) { return static_cast<int>(i.FillDirection()); },
          [](Image& i, const int& d) {
            // The number is checked before the cast, so the enum never receives a value outside 0
            // to Radial: -1 or Radial + 1 leaves the direction as it was. An enumerator placed
            // after Radial would be refused until this bound moves.
            if (d >= 0 && d <= static_cast<int>(FillDirection::Radial)) i.FillDirection(static_cast<FillDirection>(d));
          });
  // Added only once the chain above has filled in the shared and the own fields.
  registry.Add(image);

  ComponentType<Label> label("Label");
  // Alignment goes by name, unlike the image's numeric fillDirection: "MiddleCenter" stands for
  // TextAnchor::MiddleCenter. It is bound to the member itself, not to a getter and setter, and a
  // new anchor needs its own row in the table.
  GraphicFields(label)
      .Property<std::string>(
          "text", [](const Label& l) { return l.Text(); }, [](Label& l, const std::string& t) { l.Text(t); })
      .Property<float>(
          "fontSize", [](const Label& l) { return l.FontSize(); }, [](Label& l, const float& f) { l.FontSize(f); })
      .Property<bool>(
          "autoSizing", [](const Label& l) { return l.AutoSizing(); },
          [](Label& l, const bool& on) { l.AutoSizing(on); })
      .Property<float>(
          "fontSizeMin", [](const Label& l) { return l.FontSizeMin(); },
          [](Label& l, const float& f) { l.FontSizeMin(f); })
      .Property<float>(
          "fontSizeMax", [](const Label& l) { return l.FontSizeMax(); },
          [](Label& l, const float& f) { l.FontSizeMax(f); })
      .Enum("alignment", &Label::alignment_,
            {{"UpperLeft", TextAnchor::UpperLeft},
             {"UpperCenter", TextAnchor::UpperCenter},
             {"UpperRight", TextAnchor::UpperRight},
             {"MiddleLeft", TextAnchor::MiddleLeft},
             {"MiddleCenter", TextAnchor::MiddleCenter},
             {"MiddleRight", TextAnchor::MiddleRight},
             {"LowerLeft", TextAnchor::LowerLeft},
             {"LowerCenter", TextAnchor::LowerCenter},
             {"LowerRight", TextAnchor::LowerRight}});
  registry.Add(label);

  // Button does not go through GraphicFields, so it has no colour or raycast flag of its own here.
  registry.Add(ComponentType<Button>("Button").Property<bool>(
      "interactable", [](const Button& b) { return b.Interactable(); },
      [](Button& b, const bool& on) { b.Interactable(on); }));

  // The three properties are set independently: an alpha of 0 does not switch blocksPointer off
  // here. That flag matters to the event system's raycast, which skips everything under a group
  // that does not block.
  registry.Add(
      ComponentType<FadeGroup>("FadeGroup")
          .Property<float>(
              "alpha", [](const FadeGroup& g) { return g.Alpha(); }, [](FadeGroup& g, const float& a) { g.Alpha(a); })
          .Property<bool>(
              "interactable", [](const FadeGroup& g) { return g.Interactable(); },
              [](FadeGroup& g, const bool& on) { g.Interactable(on); })
          .Property<bool>(
              "blocksPointer", [](const FadeGroup& g) { return g.BlocksPointer(); },
              [](FadeGroup& g, const bool& on) { g.BlocksPointer(on); }));

  // As with anchoredPosition, reading textComponent tells nothing about the field: the getter
  // returns an empty reference. The setter unwraps the reference and passes on the plain pointer.
  registry.Add(ComponentType<InputField>("InputField")
                   .Property<std::string>(
                       "text", [](const InputField& f) { return f.Text(); },
                       [](InputField& f, const std::string& t) { f.Text(t); })
                   .Property<int>(
                       "characterLimit", [](const InputField& f) { return f.CharacterLimit(); },
                       [](InputField& f, const int& n) { f.CharacterLimit(n); })
                   .Property<bool>(
                       "interactable", [](const InputField& f) { return f.Interactable(); },
                       [](InputField& f, const bool& on) { f.Interactable(on); })
                   // The label that shows what is typed.
                   .Property<Ref<Label>>(
                       "textComponent", [](const InputField&) { return Ref<Label>(); },
                       [](InputField& f, const Ref<Label>& label) { f.TextComponent(label.Get()); }));
}

}  // namespace engine
