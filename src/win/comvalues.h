#pragma once
// Values of the automation interface as VARIANTs, both ways: strings as BSTR,
// integers as VT_I4, points as one-dimensional arrays of three doubles, window
// handles as VT_I4 or VT_I8, the pick filter as arrays of VT_I2 codes and
// VT_VARIANT values. A value of an unexpected type throws host::HostError naming
// the member it came from.

#include "host/automation.h"
#include "win/comresources.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace win {

Variant StringValue(std::u16string_view text);
Variant Int32Value(int32_t value);
Variant PointValue(const Point& point);
Variant FilterCodesValue(const std::vector<int16_t>& codes);
Variant FilterValuesValue(const std::vector<std::u16string>& values);

std::u16string ToString(const Variant& value, std::u16string_view member);
int32_t ToInt32(const Variant& value, std::u16string_view member);
bool ToBool(const Variant& value, std::u16string_view member);  ///< VT_BOOL, or an integer
host::WindowId ToWindowId(const Variant& value, std::u16string_view member);
// Any lower bound; exactly three elements.
Point ToPoint(const Variant& value, std::u16string_view member);
ComPtr<IDispatch> ToObject(const Variant& value, std::u16string_view member);

}  // namespace win
