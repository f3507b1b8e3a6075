/*
 * Assembles scene objects from components and returns what the caller goes on with: the object for
 * canvases, rectangles and 3D parts, the component for images, texts and buttons. The helpers
 * build on each other: a button is a rounded fill plus a stretched child that holds its label.
 * Those that take an object rather than a parent only add to it, so it is placed first.
 */
#include "scenes/build.h"

namespace survexa::build {

Object& canvas(Scene& scene, const std::string& name, int sortOrder, Vec2 reference, float match) {
    Object& o = scene.create(name);
    auto& c = o.add<Canvas>();
    c.sortOrder = sortOrder;
    c.referenceSize = reference;
    c.match = match;
    return o;
}

Object& stretched(Object& parent, const std::string& name, Vec2 anchorLow, Vec2 anchorHigh, Vec2 low, Vec2 high) {
    Object& o = parent.addChild(name);
    // With both anchors on the parent's top edge, low.y = -56 and high.y = 12 give a strip 44
    // high, from 56 to 12 below that edge.
    o.add<UiRect>().stretch(anchorLow, anchorHigh, low, high);
    return o;
}

Object& placed(Object& parent, const std::string& name, Vec2 anchor, Vec2 size, Vec2 offset) {
    Object& o = parent.addChild(name);
    o.add<UiRect>().at(anchor, size, offset);
    return o;
}

Image& fill(Object& object, Color color, const std::string& picture) {
    auto& image = object.add<Image>();
    image.color = color;
    image.picture = picture;
    return image;
}

Image& rounded(Object& object, Color color, float radius) {
    auto& image = fill(object, color);
    image.shape = ImageShape::Rounded;
    image.cornerRadius = radius;
    return image;
}

Text& label(Object& object, const std::string& text, int fontSize, TextAnchor alignment, Color color, FontStyle style) {
    auto& t = object.add<Text>();
    t.setText(text);
    t.setFontSize(fontSize);
    t.setAlignment(alignment);
    t.setStyle(style);
    t.color = color;
    return t;
}

Button& button(Object& object, const std::string& caption, const std::string& captionName, int fontSize,
               Color background, Color textColor, float radius) {
    rounded(object, background, radius);
    auto& b = object.add<Button>();
    // The caption is a child inset by 8 at the sides and 4 above and below, so a 150x56 button
    // leaves it 134x48.
    Object& text = stretched(object, captionName, {0, 0}, {1, 1}, {8, 4}, {8, 4});
    label(text, caption, fontSize, TextAnchor::MiddleCenter, textColor, FontStyle::Bold);
    return b;
}

Object& part(Object& parent, const std::string& name, std::shared_ptr<Mesh> mesh, Material* material, Vec3 position,
             Quat rotation, Vec3 scale) {
    Object& o = parent.addChild(name);
    o.transform.localPosition = position;
    o.transform.localRotation = rotation;
    o.transform.localScale = scale;
    // Copied once, here: set the parent's layer before adding parts, as a later change is not
    // passed on by this helper.
    o.layer = parent.layer;
    auto& r = o.add<MeshRenderer>();
    r.mesh = std::move(mesh);
    r.material = material;
    return o;
}

Material& material(Scene& scene, const std::string& name, Color color, float specular, float shininess,
                   Shading shading) {
    Material& m = scene.material(name);
    m.color = color;
    m.specular = specular;
    m.shininess = shininess;
    m.shading = shading;
    return m;
}

}  // namespace survexa::build
