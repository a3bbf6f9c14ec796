#pragma once

#include "planlevel.h"

#include <QList>

class ResourceStrings;
class SchemeRegistry;
struct FriendlyNameValue;

// The display name of a scheme from its raw FriendlyName value: indirect names
// ("@module,-id,fallback") are resolved, the "(recommended)" ending is cut off.
QString schemeFriendlyName(const FriendlyNameValue &value, const ResourceStrings &resources);

// Every scheme with a non-empty display name, each GUID once, the first place read winning.
QList<SchemeInfo> enumeratePowerSchemes(
    const SchemeRegistry &registry, const ResourceStrings &resources);

// Fills the names of profiles, forgets schemes that are gone, and tells whether Green and at
// least one other level have a scheme. A scheme the system cannot tell about now keeps its
// GUID and counts, its name unknown.
bool validateProfiles(
    ProfileTable &profiles, const SchemeRegistry &registry, const ResourceStrings &resources);
