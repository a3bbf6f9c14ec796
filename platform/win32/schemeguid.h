#pragma once

#include "activescheme.h"

#include <QUuid>

// The scheme GUID in the core's layout, field for field.
wincore::SchemeGuid schemeGuidFromUuid(const QUuid &uuid);
