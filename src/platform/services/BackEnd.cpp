/*
 * Maps each dependency status to a fixed name, viewing string literals that never expire.
 */
#include "platform/services/BackEnd.h"

namespace services {

std::string_view DependencyStatusName(DependencyStatus status)
{
    switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as a cast 7, which reads as
    // UnavailableOther.
    return "UnavailableOther";
}

}  // namespace services
