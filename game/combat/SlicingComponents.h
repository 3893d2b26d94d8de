#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the content fields of the sword slicing: SliceSword and SlicingObject, and the slicer's
// two kinds of sliceable component that struck objects carry (SliceableObject, SliceableCharacter).
void RegisterSlicingComponents(engine::ComponentRegistry& registry);
