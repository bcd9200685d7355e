#include "dialogs/PelkoTikanUnit.h"

#include "dialogtesting.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

class TestPelkoTikanUnit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void layout_data();
    void layout();
    void initialState();
    void buttonsCloseWithTheirResult();
    void enterAndEscapeDoNotClose_data();
    void enterAndEscapeDoNotClose();
    void closingByTheFrameCancels();
    void shownCentredOverTheOwner();

private:
    QWidget* owner_ = nullptr;
    TPelkoTikanForm* form_ = nullptr;
};

void TestPelkoTikanUnit::init()
{
    owner_ = new QWidget;
    owner_->setGeometry(200, 150, 317, 240);
    form_ = new TPelkoTikanForm(owner_);
}

void TestPelkoTikanUnit::cleanup()
{
    delete owner_;
}

void TestPelkoTikanUnit::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");
    QTest::newRow("CheckBox1") << "CheckBox1" << QRect(74, 8, 137, 17) << "大文字/小文字を無視";
    QTest::newRow("Label1") << "Label1" << QRect(8, 34, 60, 13) << "検索文字列";
    QTest::newRow("Edit1") << "Edit1" << QRect(74, 31, 121, 22) << "";
    QTest::newRow("Label2") << "Label2" << QRect(8, 61, 60, 13) << "置換文字列";
    QTest::newRow("Edit2") << "Edit2" << QRect(74, 58, 121, 22) << "";
    QTest::newRow("Button1") << "Button1" << QRect(23, 95, 75, 25) << "実行";
    QTest::newRow("Button2") << "Button2" << QRect(104, 95, 75, 25) << "取り消し";
}

void TestPelkoTikanUnit::layout()
{
    CheckLayoutRow(form_);
}

void TestPelkoTikanUnit::initialState()
{
    QCOMPARE(form_->objectName(), QStringLiteral("PelkoTikanForm"));
    QCOMPARE(form_->windowTitle(), QStringLiteral("文字列置換"));
    QCOMPARE(form_->windowType(), Qt::Tool);
    QCOMPARE(form_->minimumSize(), QSize(203, 128));
    QCOMPARE(form_->maximumSize(), QSize(203, 128));
    QVERIFY(!form_->isVisible());
    QVERIFY(form_->CheckBox1->isChecked());
    for (QLineEdit* edit : {form_->Edit1, form_->Edit2}) {
        QCOMPARE(edit->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(edit->font().pixelSize(), 12);
        QVERIFY(edit->font().bold());
    }
    for (QPushButton* button : {form_->Button1, form_->Button2}) {
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
    QCOMPARE(TabOrder(form_), (QStringList{"Edit1", "Edit2", "Button1", "Button2", "CheckBox1"}));
}

void TestPelkoTikanUnit::buttonsCloseWithTheirResult()
{
    form_->show();
    form_->Button1->click();
    QVERIFY(!form_->isVisible());
    QCOMPARE(form_->result(), int(QDialog::Accepted));

    form_->show();
    form_->Button2->click();
    QVERIFY(!form_->isVisible());
    QCOMPARE(form_->result(), int(QDialog::Rejected));
}

void TestPelkoTikanUnit::enterAndEscapeDoNotClose_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void TestPelkoTikanUnit::enterAndEscapeDoNotClose()
{
    QFETCH(int, key);
    QSignalSpy finished(form_, &QDialog::finished);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_));
    form_->Edit1->setFocus();
    QTest::keyClick(form_->Edit1, Qt::Key(key));
    QVERIFY(form_->isVisible());
    QCOMPARE(finished.count(), 0);
}

void TestPelkoTikanUnit::closingByTheFrameCancels()
{
    form_->show();
    form_->close();
    QVERIFY(!form_->isVisible());
    QCOMPARE(form_->result(), int(QDialog::Rejected));
}

void TestPelkoTikanUnit::shownCentredOverTheOwner()
{
    owner_->show();
    // The frame's margins are known from the first showing on.
    form_->show();
    form_->hide();
    owner_->move(40, 30);
    form_->show();
    QCOMPARE(form_->geometry().center(), owner_->frameGeometry().center());
}

QTEST_MAIN(TestPelkoTikanUnit)
#include "tst_pelkotikanunit.moc"
