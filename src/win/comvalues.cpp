/*
 * Converts between C++ values and the VARIANTs that late-bound calls carry. On the way out, a BSTR
 * or SAFEARRAY is built under its own owner and then released into a Variant, which frees it from
 * then on. On the way in, the type tag is checked before the union is read, and a mismatch throws
 * an error naming the member. No general coercion takes place: only the types listed in each
 * function are accepted.
 */
#include "comvalues.h"

#include "win/latebinding.h"

#include <cstdio>

namespace win {

namespace {

[[noreturn]] void ThrowUnexpected(const Variant& value, std::u16string_view member)
{
    char type[8];
    // VARTYPE has 16 bits, so four hex digits suffice: an array of doubles prints as 0x2005, which
    // with its terminator takes 7 of the 8 bytes.
    std::snprintf(type, sizeof type, "0x%04X", unsigned(value.type()));
    throw host::HostError("CAD の「" + Utf8(member) + "」が想定外の型の値（VARIANT 型 " + type + "）を返しました");
}

// A one-dimensional array of `count` elements of `type`, index 0 to count - 1.
SafeArray NewArray(VARTYPE type, size_t count)
{
    // A count of 0 gives a valid array without elements, so an empty filter does not end in the
    // memory error below.
    SafeArray array(SafeArrayCreateVector(type, 0, ULONG(count)));
    if (!array.get())
        throw host::HostError("メモリが足りません（SafeArrayCreateVector）");
    return array;
}

Variant ArrayValue(VARTYPE type, SafeArray array)
{
    Variant v;
    v.get()->vt = VT_ARRAY | type;
    // From here the Variant owns the array: VariantClear destroys it, so the SafeArray must let go
    // or it would be freed twice.
    v.get()->parray = array.release();
    return v;
}

}  // namespace

Variant StringValue(std::u16string_view text)
{
    Bstr b(text);
    if (!b.get())
        throw host::HostError("メモリが足りません（SysAllocStringLen）");
    Variant v;
    v.get()->vt = VT_BSTR;
    v.get()->bstrVal = b.release();
    return v;
}

Variant Int32Value(int32_t value)
{
    Variant v;
    v.get()->vt = VT_I4;
    v.get()->lVal = value;
    return v;
}

Variant PointValue(const Point& point)
{
    SafeArray array = NewArray(VT_R8, 3);
    for (LONG i = 0; i < 3; ++i) {
        double element = point[size_t(i)];
        SafeArrayPutElement(array.get(), &i, &element);
    }
    return ArrayValue(VT_R8, std::move(array));
}

Variant FilterCodesValue(const std::vector<int16_t>& codes)
{
    SafeArray array = NewArray(VT_I2, codes.size());
    for (LONG i = 0; i < LONG(codes.size()); ++i) {
        SHORT code = codes[size_t(i)];
        SafeArrayPutElement(array.get(), &i, &code);
    }
    return ArrayValue(VT_I2, std::move(array));
}

Variant FilterValuesValue(const std::vector<std::u16string>& values)
{
    SafeArray array = NewArray(VT_VARIANT, values.size());
    for (LONG i = 0; i < LONG(values.size()); ++i) {
        // Each pass frees its own element.
        Variant element = StringValue(values[size_t(i)]);
        SafeArrayPutElement(array.get(), &i, element.get());  // copies the element
    }
    return ArrayValue(VT_VARIANT, std::move(array));
}

std::u16string ToString(const Variant& value, std::u16string_view member)
{
    if (value.type() != VT_BSTR)
        ThrowUnexpected(value, member);
    return Bstr::text(value.get()->bstrVal);
}

int32_t ToInt32(const Variant& value, std::u16string_view member)
{
    switch (value.type()) {
    case VT_I2:
        return value.get()->iVal;
    case VT_I4:
        return value.get()->lVal;
    case VT_UI1:
        return value.get()->bVal;
    default:
        ThrowUnexpected(value, member);
    }
}

bool ToBool(const Variant& value, std::u16string_view member)
{
    // VARIANT_TRUE is -1, not 1, so the test is against VARIANT_FALSE.
    if (value.type() == VT_BOOL)
        return value.get()->boolVal != VARIANT_FALSE;
    return ToInt32(value, member) != 0;
}

host::WindowId ToWindowId(const Variant& value, std::u16string_view member)
{
    // A 32-bit handle is sign-extended, as Windows extends handles on 64-bit systems.
    switch (value.type()) {
    case VT_I4:
        // For example, 0x80001234 becomes 0xFFFFFFFF80001234 in a 64-bit process.
        return host::WindowId(intptr_t(value.get()->lVal));
    case VT_I8:
        return host::WindowId(intptr_t(value.get()->llVal));
    default:
        ThrowUnexpected(value, member);
    }
}

Point ToPoint(const Variant& value, std::u16string_view member)
{
    if (value.type() != (VT_ARRAY | VT_R8))
        ThrowUnexpected(value, member);
    SAFEARRAY* array = value.get()->parray;
    LONG lower = 0;
    LONG upper = -1;
    if (!array || SafeArrayGetDim(array) != 1 || FAILED(SafeArrayGetLBound(array, 1, &lower))
        || FAILED(SafeArrayGetUBound(array, 1, &upper)) || upper - lower + 1 != 3)
        throw host::HostError("CAD の「" + Utf8(member) + "」が 3 つの実数でない点を返しました");
    Point point{};
    for (LONG i = 0; i < 3; ++i) {
        // Bounds of 1 to 3 are as good as 0 to 2: the index into the array starts at its lower
        // bound, the one into the point at 0.
        LONG index = lower + i;
        SafeArrayGetElement(array, &index, &point[size_t(i)]);
    }
    return point;
}

ComPtr<IDispatch> ToObject(const Variant& value, std::u16string_view member)
{
    if (value.type() != VT_DISPATCH || !value.get()->pdispVal)
        ThrowUnexpected(value, member);
    IDispatch* object = value.get()->pdispVal;
    // The VARIANT keeps its own reference and releases it when cleared, so the returned pointer
    // needs one more.
    object->AddRef();
    return ComPtr<IDispatch>::adopt(object);
}

}  // namespace win
