#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/geometry.h"
#include "engine/scene/component.h"

namespace engine {

class Body;
class Mesh;

namespace simulation {
class Geometry;
struct Shape;
}  // namespace simulation

/// How a surface behaves. Content names one of those in "physics.json", or writes the fields in place.
struct PhysicsMaterial {
    static void Describe(Type<PhysicsMaterial>& type);

    /// Empty for a collider that was given no material.
    std::string name;
    /// Two surfaces rub with the geometric mean of their frictions, and bounce as the bouncier one does.
    float friction = 0.6f;
    float bounce = 0;
};

/// A shape that things run into or, as a trigger, one that notices them. It belongs to the nearest body on or above
/// its object, and is scenery if there is none. Its sizes are multiplied by the object's scale.
class Collider : public Component {
public:
    static void Describe(Type<Collider>& type);

    Collider();
    ~Collider() override;

    /// Empty for scenery.
    Ref<Body> AttachedBody() const;
    /// The object of its body, or its own if it has none.
    Object& BodyObject() const;

    bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool trigger);
    const PhysicsMaterial& Material() const { return material; }
    void SetMaterial(PhysicsMaterial newMaterial);
    const Vec3& Center() const { return center; }
    void SetCenter(const Vec3& newCenter);

    /// The point itself if it lies inside, or if the collider is switched off.
    Vec3 ClosestPoint(const Vec3& point) const;
    /// Empty while the collider is switched off.
    Bounds WorldBounds() const;

    /// Lets the two pass through each other unnoticed, for as long as both exist.
    void Ignore(Collider& other);
    bool Ignores(const Collider& other) const;

protected:
    /// To be called when something that `Build` reads has changed.
    void Reshape();
    /// The mesh that the object shows, or null.
    std::shared_ptr<const Mesh> ShownMesh() const;

private:
    friend class Body;
    friend class PhysicsSystem;

    /// `mustBeConvex` holds for triggers and for the colliders of bodies.
    virtual void Build(simulation::Geometry& geometry, const Vec3& scale, bool mustBeConvex) const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override { Reshape(); }
    void OnLayerChanged() override { Reshape(); }
    void OnTransformChanged(Object& moved) override;

    void MarkStale();
    /// Brings the simulated shape up to date.
    void Refresh();

    bool isTrigger = false;
    PhysicsMaterial material;
    Vec3 center;

    std::unique_ptr<simulation::Shape> shape;
    std::vector<Ref<Collider>> ignored;
    Vec3 builtScale;
    bool isSimulated = false;
    bool isStale = false;
    bool needsBuild = true;
};

class BoxCollider final : public Collider {
public:
    static void Describe(Type<BoxCollider>& type);

    const Vec3& Size() const { return size; }
    void SetSize(const Vec3& newSize);
    /// Takes the bounds of the mesh that the object shows, if there is one.
    void FitToMesh();

private:
    void Build(simulation::Geometry& geometry, const Vec3& scale, bool mustBeConvex) const override;

    Vec3 size{1};
};

class SphereCollider final : public Collider {
public:
    static void Describe(Type<SphereCollider>& type);

    float Radius() const { return radius; }
    void SetRadius(float newRadius);
    /// Spans the longest side of the mesh that the object shows, if there is one.
    void FitToMesh();

private:
    void Build(simulation::Geometry& geometry, const Vec3& scale, bool mustBeConvex) const override;

    float radius = 0.5f;
};

/// Stands along its object's y axis. The height includes both caps.
class CapsuleCollider final : public Collider {
public:
    static void Describe(Type<CapsuleCollider>& type);

    void SetSize(float newRadius, float newHeight);

private:
    void Build(simulation::Geometry& geometry, const Vec3& scale, bool mustBeConvex) const override;

    float radius = 0.5f;
    float height = 2;
};

/// The triangles of a mesh, solid from both sides, or the convex hull around them. A trigger and the collider of a body
/// always use the hull. Without a mesh of its own it takes the one that its object shows.
class MeshCollider final : public Collider {
public:
    static void Describe(Type<MeshCollider>& type);

    const std::shared_ptr<Mesh>& GetMesh() const { return mesh; }
    /// Later changes of the vertices count only when the mesh is set again.
    void SetMesh(std::shared_ptr<Mesh> newMesh);
    bool IsConvex() const { return convex; }
    void SetConvex(bool newConvex);

private:
    void Build(simulation::Geometry& geometry, const Vec3& scale, bool mustBeConvex) const override;

    std::shared_ptr<Mesh> mesh;
    bool convex = false;
};

}  // namespace engine
