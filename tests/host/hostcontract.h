#pragma once
// The rules every implementation of the automation interface follows, as one
// Qt Test class that runs against any host through a fixture:
//
//     HostContract contract([] { return std::make_unique<MyFixture>(); });
//     return QTest::qExec(&contract, argc, argv);

#include "host/automation.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct ContractText {
    std::u16string text;
    std::u16string layer;
    int32_t alignment;
    Point insertion;
    Point alignmentPoint;  ///< (0, 0, 0) for alignment 0
};

// One host under test. Each test function makes a fixture and opens it once.
class HostFixture {
public:
    virtual ~HostFixture() = default;
    // A fresh drawing holding `texts` and one non-text entity (a line), with the layers
    // `lockedLayers` locked; the host is running.
    virtual void open(const std::vector<ContractText>& texts, const std::vector<std::u16string>& lockedLayers) = 0;
    // A second drawing holding `texts` becomes the active one. Every drawing numbers its
    // handles from the same seed, so its texts have the handles of the first one's.
    virtual void openSecondDrawing(const std::vector<ContractText>& texts) = 0;
    virtual host::HostConnector& connector() = 0;
    virtual std::vector<std::u16string> textHandles() = 0;  ///< in the order given to open()
    virtual std::u16string lineHandle() = 0;
    // The next SelectOnScreen picks these entities (filter applies) or, with nullopt, is cancelled.
    virtual void scriptPick(std::optional<std::vector<std::u16string>> handles) = 0;

    // What only some hosts can be made to do; false where the host cannot (the test is skipped).
    // The program turns the next `calls` calls away as a busy program does.
    virtual bool rejectCalls(int32_t calls) = 0;
    // The program's state is not quiescent for the next `polls` asks.
    virtual bool stayBusyFor(int32_t polls) = 0;
    // Update fails from now on, as a program may where it does not implement it.
    virtual bool failUpdates() = 0;
};

class HostContract : public QObject {
    Q_OBJECT
public:
    explicit HostContract(std::function<std::unique_ptr<HostFixture>()> makeFixture);

private Q_SLOTS:
    void handleFindsTheTextAgain();
    void unknownHandleThrows_data();
    void unknownHandleThrows();
    void deletedTextThrows_data();
    void deletedTextThrows();
    void onlyTextsAreTexts();
    void copyIsAnEqualTextWithItsOwnHandle_data();
    void copyIsAnEqualTextWithItsOwnHandle();
    void leftTextIsPlacedByInsertionPoint();
    void otherAlignmentsArePlacedByAlignmentPoint_data();
    void otherAlignmentsArePlacedByAlignmentPoint();
    void setAlignment_data();
    void setAlignment();
    void setAlignmentOutOfRangeThrows_data();
    void setAlignmentOutOfRangeThrows();
    void textStringRoundTrips_data();
    void textStringRoundTrips();
    void selectionSetsByNameAndIndex();
    void addingAnExistingSetNameThrows();
    void tempSelectionSetIsReusedAndCleared();
    void tempSelectionSetIsAddedWhenMissing();
    void selectOnScreenAddsPickedTextsOnly();
    void cancelledPickThrowsAndAddsNothing();
    void windowState_data();
    void windowState();
    void regenDoesNotThrow();
    void alignedAndFitMoveOneEndAtATime_data();
    void alignedAndFitMoveOneEndAtATime();
    void handlesRepeatBetweenDrawings();
    void lockedLayerRefusesChangesButTakesCopies_data();
    void lockedLayerRefusesChangesButTakesCopies();
    void unknownLayerThrows();
    void busyProgramIsWaitedFor();
    void busyProgramBeyondTheLimitFails();
    void stateTellsWhenIdle();
    void failingUpdateChangesNothing();

private:
    std::function<std::unique_ptr<HostFixture>()> makeFixture_;
};
