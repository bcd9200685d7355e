/*
 * Allocates, reads and frees BSTRs and the texts of an EXCEPINFO, and pairs the thread's COM
 * initialisation with its end.
 */
#include "comresources.h"

namespace win {

Bstr::Bstr(std::u16string_view text)
    : b_(SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), UINT(text.size())))
{
}

BSTR* Bstr::put()
{
    SysFreeString(std::exchange(b_, nullptr));
    return &b_;
}

std::u16string Bstr::text(BSTR b)
{
    if (!b)
        return {};
    return std::u16string(reinterpret_cast<const char16_t*>(b), SysStringLen(b));
}

ExcepInfo::~ExcepInfo()
{
    SysFreeString(e_.bstrSource);
    SysFreeString(e_.bstrDescription);
    SysFreeString(e_.bstrHelpFile);
}

void ExcepInfo::complete()
{
    if (e_.pfnDeferredFillIn) {
        e_.pfnDeferredFillIn(&e_);
        e_.pfnDeferredFillIn = nullptr;
    }
}

ComApartment::ComApartment() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
{
}

ComApartment::~ComApartment()
{
    // S_FALSE, the answer when the thread already has such an apartment, is a success too and must
    // be balanced; RPC_E_CHANGED_MODE is a failure and must not be.
    if (initialised_)
        CoUninitialize();
}

}  // namespace win
