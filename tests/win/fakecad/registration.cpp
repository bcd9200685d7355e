#include "registration.h"

#include "fakecadids.h"

#include <objbase.h>
#include <oleauto.h>

namespace fakecad {

namespace {

constexpr IID kApplicationIid = {0xD48F17B7, 0x773E, 0x4238, {0xA6, 0xC6, 0xB2, 0xBB, 0xEB, 0xAA, 0x9A, 0x1E}};
constexpr IID kTextIid = {0x9CD7E38D, 0x0003, 0x410D, {0xB6, 0xDF, 0xDE, 0x36, 0xFD, 0x19, 0x08, 0x50}};

std::wstring GuidText(const GUID& id)
{
    wchar_t text[40];
    StringFromGUID2(id, text, 40);
    return text;
}

HRESULT SetValue(const std::wstring& key, const wchar_t* name, const std::wstring& value)
{
    HKEY handle = nullptr;
    LONG status = RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr);
    if (status == ERROR_SUCCESS) {
        status = RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                DWORD((value.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(handle);
    }
    return HRESULT_FROM_WIN32(status);
}

template <class T>
void ReleaseAll(T*& p)
{
    if (p)
        p->Release();
    p = nullptr;
}

// One interface deriving from IDispatch, flagged dual; its members are reached by name.
HRESULT AddDualInterface(ICreateTypeLib2* library, ITypeInfo* dispatch, const wchar_t* name, const IID& iid)
{
    ICreateTypeInfo* info = nullptr;
    HRESULT hr = library->CreateTypeInfo(const_cast<LPOLESTR>(name), TKIND_INTERFACE, &info);
    HREFTYPE base = 0;
    if (SUCCEEDED(hr))
        hr = info->SetGuid(iid);
    if (SUCCEEDED(hr))
        hr = info->SetTypeFlags(TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION);
    if (SUCCEEDED(hr))
        hr = info->AddRefTypeInfo(dispatch, &base);
    if (SUCCEEDED(hr))
        hr = info->AddImplType(0, base);
    if (SUCCEEDED(hr))
        hr = info->LayOut();
    ReleaseAll(info);
    return hr;
}

HRESULT RegisterTypeLibrary(const std::wstring& path)
{
    ITypeLib* standard = nullptr;
    ITypeInfo* dispatch = nullptr;
    ICreateTypeLib2* library = nullptr;
    ITypeLib* built = nullptr;
    HRESULT hr = LoadRegTypeLib(IID_StdOle, 2, 0, 0, &standard);
    if (SUCCEEDED(hr))
        hr = standard->GetTypeInfoOfGuid(IID_IDispatch, &dispatch);
    if (SUCCEEDED(hr))
        hr = CreateTypeLib2(SYS_WIN64, path.c_str(), &library);
    if (SUCCEEDED(hr))
        hr = library->SetGuid(kTypeLibrary);
    if (SUCCEEDED(hr))
        hr = library->SetName(const_cast<LPOLESTR>(L"FakeCad"));
    if (SUCCEEDED(hr))
        hr = library->SetVersion(1, 0);
    if (SUCCEEDED(hr))
        hr = AddDualInterface(library, dispatch, L"IAcadApplication", kApplicationIid);
    if (SUCCEEDED(hr))
        hr = AddDualInterface(library, dispatch, L"IAcadText", kTextIid);
    if (SUCCEEDED(hr))
        hr = library->SaveAllChanges();
    ReleaseAll(library);
    if (SUCCEEDED(hr))
        hr = LoadTypeLibEx(path.c_str(), REGKIND_NONE, &built);
    if (SUCCEEDED(hr))
        hr = RegisterTypeLib(built, const_cast<OLECHAR*>(path.c_str()), nullptr);
    ReleaseAll(built);
    ReleaseAll(dispatch);
    ReleaseAll(standard);
    return hr;
}

}  // namespace

HRESULT RegisterServer(const std::wstring& executable)
{
    const std::wstring clsid = GuidText(kApplicationClass);
    const std::wstring name = L"Fake CAD application (Pelko tests)";
    HRESULT hr = SetValue(kProgId, nullptr, name);
    if (SUCCEEDED(hr))
        hr = SetValue(std::wstring(kProgId) + L"\\CLSID", nullptr, clsid);
    if (SUCCEEDED(hr))
        hr = SetValue(L"CLSID\\" + clsid, nullptr, name);
    if (SUCCEEDED(hr))
        hr = SetValue(L"CLSID\\" + clsid + L"\\ProgID", nullptr, kProgId);
    if (SUCCEEDED(hr))
        hr = SetValue(L"CLSID\\" + clsid + L"\\LocalServer32", nullptr, L"\"" + executable + L"\"");
    if (SUCCEEDED(hr)) {
        const size_t dot = executable.find_last_of(L'.');
        hr = RegisterTypeLibrary(executable.substr(0, dot) + L".tlb");
    }
    return hr;
}

HRESULT UnregisterServer()
{
    const std::wstring clsid = GuidText(kApplicationClass);
    RegDeleteTreeW(HKEY_CLASSES_ROOT, kProgId);
    RegDeleteTreeW(HKEY_CLASSES_ROOT, (L"CLSID\\" + clsid).c_str());
    const HRESULT hr = UnRegisterTypeLib(kTypeLibrary, 1, 0, 0, SYS_WIN64);
    return hr == TYPE_E_REGISTRYACCESS || hr == TYPE_E_LIBNOTREGISTERED ? S_OK : hr;
}

}  // namespace fakecad
