/*
 * Registers the property and its version with the engine's reflection, which leaves the record's
 * key and container keys out.
 */
#include "data/properties/property_data.h"

namespace Halvenir::Data {

void PropertyData::Describe(engine::Type<PropertyData>& type) {
    type.FormerName("Halvenir.Data.PropertyData, Assembly-Gamecode");
    type.Field("property", &PropertyData::property);
    type.Field("version", &PropertyData::version);
}

}  // namespace Halvenir::Data
