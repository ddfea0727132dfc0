#pragma once
// Registers the component types of this folder, so designer data and entity
// layouts can name them by stable hash.
namespace Harvesters {

void RegisterHarvesterComponents();

} // namespace Harvesters
