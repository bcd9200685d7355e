#include "automation.h"

namespace host {

std::shared_ptr<AcadSelectionSet> GetTempSelectionSet(AcadDocument& document)
{
    static const std::u16string name = u"ssTemp";
    auto sets = document.SelectionSets();
    const int32_t count = sets->Count();
    for (int32_t i = 0; i < count; ++i) {
        auto set = sets->Item(i);
        if (set->Name() == name) {
            set->Clear();
            return set;
        }
    }
    return sets->Add(name);
}

}  // namespace host
