#include "rename/NameRules.h"

namespace tolvane {

NameRule checkName(const QByteArray &name)
{
    if (name.isEmpty())
        return NameRule::Empty;
    if (name.size() <= 2 && (name == "." || name == ".."))
        return NameRule::DotName;
    if (name.contains('/'))
        return NameRule::HoldsSlash;
    if (name.contains('\0'))
        return NameRule::HoldsNul;
    if (name.size() > kMaxNameBytes)
        return NameRule::TooLong;
    return NameRule::Fits;
}

} // namespace tolvane
