/*
 * Answers late-bound COM calls from a table of members and converts values between VARIANT and C++
 * types. A client turns a name into an id with GetIDsOfNames, then passes the id to Invoke, which
 * has check compare the call with the member's declaration before it runs the handler. Handlers
 * and check report failure by throwing Fault, which Invoke turns into an HRESULT and EXCEPINFO, so
 * no Fault crosses the COM boundary. The argument readers rely on check having matched the types
 * and do not test them again.
 */
#include "serverobject.h"

#include <cwctype>

namespace fakecad {

namespace {

const wchar_t* TypeName(ArgType type)
{
    switch (type) {
    case ArgType::String:
        return L"a string (VT_BSTR)";
    case ArgType::Integer:
        return L"an integer (VT_I2 or VT_I4)";
    case ArgType::Point:
        return L"a point (VT_ARRAY | VT_R8 of three doubles)";
    case ArgType::ShortArray:
        return L"an array of VT_I2";
    case ArgType::VariantArray:
        return L"an array of VT_VARIANT";
    }
    return L"?";
}

// The type must match exactly, so an array passed by reference (VT_BYREF) is refused. The
// dimension is read only once the pointer is known not to be null.
bool OneDimension(const VARIANT& value, VARTYPE elements)
{
    return value.vt == (VT_ARRAY | elements) && value.parray && SafeArrayGetDim(value.parray) == 1;
}

LONG ElementCount(SAFEARRAY* array)
{
    // These starting values give a count of 0 if the bounds cannot be read. Bounds 1 to 3 give 3 -
    // 1 + 1 = 3.
    LONG lower = 0;
    LONG upper = -1;
    SafeArrayGetLBound(array, 1, &lower);
    SafeArrayGetUBound(array, 1, &upper);
    return upper - lower + 1;
}

// Nothing is coerced: a double for an Integer is refused even when it holds a whole number.
bool Matches(const VARIANT& value, ArgType type)
{
    switch (type) {
    case ArgType::String:
        return value.vt == VT_BSTR;
    case ArgType::Integer:
        return value.vt == VT_I2 || value.vt == VT_I4;
    case ArgType::Point:
        return OneDimension(value, VT_R8) && ElementCount(value.parray) == 3;
    case ArgType::ShortArray:
        return OneDimension(value, VT_I2);
    case ArgType::VariantArray:
        return OneDimension(value, VT_VARIANT);
    }
    return false;
}

// Automation names ignore case. Both names must end together: "Layer" against "Layers" stops at i
// = 5 with one letter left over, so they differ.
bool SameName(const wchar_t* a, const std::wstring& b)
{
    size_t i = 0;
    for (; a[i] && i < b.size(); ++i) {
        if (std::towupper(a[i]) != std::towupper(b[i]))
            return false;
    }
    return !a[i] && i == b.size();
}

}  // namespace

// Only the pointer to the interface ID is kept, so the ID must outlive the object. The reference
// count starts at 1, which belongs to the creator.
ServerObject::ServerObject(std::vector<Member> members, const IID* dualInterface)
    : members_(std::move(members)), dual_(dualInterface)
{
}

HRESULT ServerObject::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    // The dual interface adds no methods of its own in the type library, so the IDispatch pointer
    // serves for it too.
    if (iid == IID_IUnknown || iid == IID_IDispatch || (dual_ && iid == *dual_)) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG ServerObject::AddRef()
{
    return ++references_;
}

ULONG ServerObject::Release()
{
    // Kept in a local because the object, and its counter with it, is gone after the delete.
    const ULONG left = --references_;
    if (left == 0)
        delete this;
    return left;
}

HRESULT ServerObject::GetTypeInfoCount(UINT* count)
{
    *count = 0;
    return S_OK;
}

HRESULT ServerObject::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    *info = nullptr;
    return E_NOTIMPL;
}

// An id is the member's index plus one: the first member gets 1. That leaves out 0 and -1, which
// Automation reserves as DISPID_VALUE and DISPID_UNKNOWN.
HRESULT ServerObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    HRESULT result = S_OK;
    for (UINT n = 0; n < count; ++n) {
        ids[n] = DISPID_UNKNOWN;
        if (n > 0) {  // named arguments: none of our members has any
            result = DISP_E_UNKNOWNNAME;
            continue;
        }
        for (size_t i = 0; i < members_.size(); ++i) {
            if (SameName(names[0], members_[i].name))
                ids[0] = DISPID(i + 1);
        }
        if (ids[0] == DISPID_UNKNOWN)
            result = DISP_E_UNKNOWNNAME;
    }
    return result;
}

// Throws Fault at the first mismatch; otherwise fills `arguments` in declared order. The tests go
// from the kind of access to named arguments, count and types, so the types are read only when the
// count is right.
void ServerObject::check(const Member& member, WORD flags, const DISPPARAMS& parameters, Arguments& arguments) const
{
    const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    const std::wstring& name = member.name;
    if (put) {
        if (member.access != Access::GetPut)
            throw Fault{DISP_E_MEMBERNOTFOUND, name + L" cannot be set"};
        if (parameters.cNamedArgs != 1 || parameters.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
            throw Fault{DISP_E_PARAMNOTFOUND, name + L": a put needs the one named argument DISPID_PROPERTYPUT"};
    } else {
        if (parameters.cNamedArgs != 0)
            throw Fault{DISP_E_NONAMEDARGS, name + L" takes no named arguments"};
        // Only the needed flag is tested, so a client that sends DISPATCH_METHOD and
        // DISPATCH_PROPERTYGET together can reach either kind.
        if (member.access == Access::Method && !(flags & DISPATCH_METHOD))
            throw Fault{DISP_E_MEMBERNOTFOUND, name + L" is a method, not a property"};
        if (member.access != Access::Method && !(flags & DISPATCH_PROPERTYGET))
            throw Fault{DISP_E_MEMBERNOTFOUND, name + L" is a property, not a method"};
    }
    // A put takes one value, checked against arguments[0], so a GetPut member must declare exactly
    // that type. A get takes none.
    const size_t wanted = put ? 1 : member.access == Access::Method ? member.arguments.size() : 0;
    if (parameters.cArgs != wanted) {
        throw Fault{DISP_E_BADPARAMCOUNT,
                    name + L" takes " + std::to_wstring(wanted) + L" argument(s), not "
                        + std::to_wstring(parameters.cArgs)};
    }
    // DISPPARAMS holds the arguments last first.
    for (size_t i = 0; i < wanted; ++i) {
        // With three arguments, i = 0 reads rgvarg[2] and i = 2 reads rgvarg[0].
        const VARIANT& value = parameters.rgvarg[wanted - 1 - i];
        if (!Matches(value, member.arguments[i])) {
            throw Fault{DISP_E_TYPEMISMATCH,
                        name + L": argument " + std::to_wstring(i + 1) + L" must be " + TypeName(member.arguments[i])
                            + L", not VARIANT type " + std::to_wstring(value.vt)};
        }
        // Points into the caller's DISPPARAMS, so a handler must copy whatever it keeps beyond the
        // call.
        arguments.push_back(&value);
    }
}

HRESULT ServerObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                             EXCEPINFO* exception, UINT* badArgument)
{
    // Testing for ids below 1 first keeps a negative id from turning into a huge index in the
    // cast.
    if (id < 1 || size_t(id) > members_.size())
        return DISP_E_MEMBERNOTFOUND;
    if (badArgument)
        *badArgument = 0;
    const Member& member = members_[size_t(id - 1)];
    VARIANT value;
    VariantInit(&value);
    try {
        // Stands in for null parameters, so such a call is checked as one without arguments.
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        Arguments arguments;
        check(member, flags, parameters ? *parameters : none, arguments);
        const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
        (put ? member.put : member.run)(arguments, value);
    } catch (const Fault& fault) {
        // The handler may have stored a value before it threw.
        VariantClear(&value);
        if (!exception)
            return fault.code;
        *exception = EXCEPINFO{};
        exception->bstrSource = SysAllocString(L"FakeCAD");
        exception->bstrDescription = SysAllocString(fault.text.c_str());
        exception->scode = fault.code;
        return DISP_E_EXCEPTION;
    }
    // A plain struct copy moves ownership of any string, array or object, so `value` must not be
    // cleared on this path.
    if (result)
        *result = value;  // the caller owns it now
    else
        VariantClear(&value);
    return S_OK;
}

std::wstring StringArg(const VARIANT& value)
{
    // A null BSTR is a valid empty string. The length comes from the BSTR itself, so embedded null
    // characters are kept.
    return std::wstring(value.bstrVal ? value.bstrVal : L"", SysStringLen(value.bstrVal));
}

long IntegerArg(const VARIANT& value)
{
    // VT_I2 fills only two bytes of the union, so lVal would pick up stray bits.
    return value.vt == VT_I2 ? value.iVal : value.lVal;
}

// Needs an array that passed the Point check. The client chooses the lower bound: an array from 1
// to 3 is read at 1, 2 and 3.
void PointArg(const VARIANT& value, double (&point)[3])
{
    LONG lower = 0;
    SafeArrayGetLBound(value.parray, 1, &lower);
    for (LONG i = 0; i < 3; ++i) {
        LONG index = lower + i;
        SafeArrayGetElement(value.parray, &index, &point[i]);
    }
}

void SetString(VARIANT& result, const std::wstring& text)
{
    result.vt = VT_BSTR;
    result.bstrVal = SysAllocStringLen(text.data(), UINT(text.size()));
}

void SetInteger(VARIANT& result, long value)
{
    result.vt = VT_I4;
    result.lVal = value;
}

void SetBool(VARIANT& result, bool value)
{
    result.vt = VT_BOOL;
    // VARIANT_TRUE is -1, not 1, so a C++ bool cannot be assigned directly.
    result.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

void SetPoint(VARIANT& result, const double (&point)[3], LONG lowerBound)
{
    SAFEARRAYBOUND bound{3, lowerBound};
    SAFEARRAY* array = SafeArrayCreate(VT_R8, 1, &bound);
    for (LONG i = 0; i < 3; ++i) {
        // With lowerBound 1, the elements go to indices 1, 2 and 3.
        LONG index = lowerBound + i;
        double element = point[i];
        SafeArrayPutElement(array, &index, &element);
    }
    result.vt = VT_ARRAY | VT_R8;
    result.parray = array;
}

// Adds no reference: the one passed in is released when the VARIANT is cleared.
void SetObject(VARIANT& result, IDispatch* object)
{
    result.vt = VT_DISPATCH;
    result.pdispVal = object;
}

}  // namespace fakecad
