/*
 * Registers the types of the damage code with the engine, as one module and under fixed names.
 */
#include "game/vehicles/damage/types.h"

#include "game/vehicles/damage/mesh_blend.h"
#include "game/vehicles/damage/mesh_deformer.h"
#include "game/vehicles/damage/persistent_damage.h"

// Both namespaces are opened here, so a class name that existed in both would be ambiguous in this
// function.
void RegisterDamageTypes() {
    using namespace MeshBlend;
    using namespace QNVehiclePhysics;

    // The names below are plain strings, apart from the C++ names. Renaming a class leaves its
    // registered name as it was, and changing a string registers the type under another name.
    engine::TypeModule types("Assembly-Gamecode");
    types.Add<BaseDeformable>("QNVehiclePhysics.BaseDeformable");
    types.Add<MeshBlendShape>("QNVehiclePhysics.MeshBlendShape");
    types.Add<MeshDeformerSetup>("QNVehiclePhysics.MeshDeformerSetup");
    types.Add<MeshDeformer>("QNVehiclePhysics.MeshDeformer");
    types.Add<MeshMorpher>("QNVehiclePhysics.MeshMorpher");
    types.Add<VehiclePart>("QNVehiclePhysics.VehiclePart");
    types.Add<VehiclePartWheel>("QNVehiclePhysics.VehiclePartWheel");
    types.Add<PanelPivot>("QNVehiclePhysics.PanelPivot");
    types.Add<PersistentHealth>("QNVehiclePhysics.PersistentHealth");

    // These names carry the MeshBlend prefix, after the namespace of their classes.
    types.Add<MeshBlendData>("MeshBlend.MeshBlendData");
    types.Add<MeshBlendDataObject>("MeshBlend.MeshBlendDataObject");
    types.Add<MeshBlendWorker>("MeshBlend.MeshBlendWorker");
    types.Add<MeshBlendManager>("MeshBlend.MeshBlendManager");
    types.Add<VehicleDeformablePart>("MeshBlend.VehicleDeformablePart");
    types.Add<PersistentBlendData>("MeshBlend.PersistentBlendData");
    types.Add<PersistentBlendDataObject>("MeshBlend.PersistentBlendDataObject");
    types.Add<PersistentBlendState>("MeshBlend.PersistentBlendState");
}
