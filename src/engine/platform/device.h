#pragma once

#include <string>

/// What the machine is made of.
namespace engine::Device {

/// At least 1.
int ProcessorCount();
int MemoryMegabytes();
/// The maker's name for the machine; empty when it does not tell.
std::string Model();
/// The user's language and country, such as "de-AT"; empty when none is set.
std::string Culture();

}  // namespace engine::Device
