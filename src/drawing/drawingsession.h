#pragma once
// The state the automation objects of the embedded host share: the open drawing, its
// selection sets and the window seams. Objects remember the generation they were made
// in; once the drawing is closed or another one opened, they throw host::HostError.

#include "drawingseams.h"
#include "dxf/dxfdocument.h"

#include <memory>

namespace cad {

class DrawingSelectionSet;

class DrawingSession {
public:
    void open(std::shared_ptr<DxfDocument> document);
    void close();
    bool isOpen() const { return document_ != nullptr; }
    uint64_t generation() const { return generation_; }
    const std::shared_ptr<DxfDocument>& current() const { return document_; }

    // The drawing of `generation`; throws host::HostError when it is no longer open.
    DxfDocument& document(uint64_t generation) const;

    DrawingPicker* picker = nullptr;
    DrawingWindow* window = nullptr;  ///< null: headless
    DrawingWindow& activeWindow() { return window ? *window : headless_; }

    std::vector<std::shared_ptr<DrawingSelectionSet>> selectionSets;

private:
    std::shared_ptr<DxfDocument> document_;
    uint64_t generation_ = 0;
    HeadlessWindow headless_;
};

// Runs `call`, turning DXF errors into host::HostError.
template <typename Call>
auto hostCall(Call call) -> decltype(call())
{
    try {
        return call();
    } catch (const host::HostError&) {
        throw;
    } catch (const std::exception& error) {
        throw host::HostError(error.what());
    }
}

}  // namespace cad
