#pragma once

// The rights of the user the program runs as.
class AdminRights
{
public:
    virtual ~AdminRights() = default;
    // True when the user has administrator rights; false when that cannot be established.
    virtual bool isAdministrator() const = 0;
};
