#pragma once
// What an object looks like: a mesh and a material. Headless: the renderer reads it when there is a
// window; game code and tests set it either way.
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Mesh.h"
#include "engine/Texture.h"

#include <memory>
#include <string>

namespace engine {

struct Material {
    Color color{1, 1, 1, 1};
    // A picture under assets/Resources by path, extension optional ("Paintings/sunset"); empty: none.
    std::string texture;
    Color emissive{0, 0, 0, 1};
    // Multiplies the colour's alpha: fading objects go from 1 to 0. Below 1 the object is blended.
    float alpha = 1;
    // Metres per repeat of the texture when it is laid in world space by the direction each face
    // looks (floors on x-z, walls on their own plane), so that long scaled boxes tile evenly; 0: the
    // mesh's own uvs. Such a texture is taken as opaque (its alpha is not looked at).
    float worldUv = 0;
    // Set at run time (painted canvases); wins over the path.
    std::shared_ptr<Texture> mainTexture;

    void Describe(FieldVisitor& v);
    bool transparent() const { return alpha * color.a < 0.999f; }
};

class MeshRenderer : public Component {
    ENGINE_COMPONENT(MeshRenderer)
public:
    // A primitive by name: "box", "plane", "quad", "sphere", "capsule", "cylinder".
    std::string mesh = "box";
    Material material;
    bool castShadows = true; // into the key light's shadow map; every surface receives shadows
    // Set at run time (combined meshes); wins over the primitive name.
    std::shared_ptr<Mesh> sharedMesh;

    void Describe(FieldVisitor& v) override;
    // The mesh to draw: sharedMesh, else the named primitive (made once and shared); nullptr when the
    // name is unknown.
    std::shared_ptr<Mesh> ResolvedMesh();

private:
    std::string resolvedName_;
    std::shared_ptr<Mesh> primitive_;
};

} // namespace engine
