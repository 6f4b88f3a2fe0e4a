/*
 * Opens real alert dialogs, works them with Qt's key and mouse events and checks which button
 * index reaches the callback given to show(). A Stage supplies the window and the presenter, and
 * openAlert() finds the dialog among the application's top-level widgets. Answers travel through
 * the event loop, so the tests wait for them, and wait a little as well before concluding that
 * none came. initTestCase() hooks recordEvent() into Qt's accessibility; the tests of the masked
 * field clear the static record it fills, type, and then search it for the secret. With
 * ZORVI_SCREENSHOT_DIR set, some tests also save pictures.
 */
#include "Gui/ActivityIndicator.h"
#include "Gui/ApplicationLook.h"
#include "Gui/QtAlertPresenter.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QtGui/private/qguiapplication_p.h>

// Alerts in the window: shown without blocking, answered through the event loop, plain text.
class TestQtAlertPresenter : public QObject
{
    Q_OBJECT

private:
    // What the field's accessibility events carry, as a screen reader would be told it.
    static inline QStringList s_announced;
    // Shows that the field reported changes at all, so that finding no leak cannot be the result
    // of silence.
    static inline int s_textEvents = 0;

    // Qt takes the handler as a plain function pointer, so it is static and writes to static
    // members. It hears of every widget's events and keeps those of line edits.
    static void recordEvent(QAccessibleEvent *event)
    {
        if (!qobject_cast<QLineEdit *>(event->object()))
            return;
        // Each type of event carries its text in a class of its own, so the cast has to follow the
        // type. An update carries both the new text and the one it replaces.
        switch (event->type()) {
        case QAccessible::TextInserted:
            s_announced << static_cast<QAccessibleTextInsertEvent *>(event)->textInserted();
            break;
        case QAccessible::TextRemoved:
            s_announced << static_cast<QAccessibleTextRemoveEvent *>(event)->textRemoved();
            break;
        case QAccessible::TextUpdated:
            s_announced << static_cast<QAccessibleTextUpdateEvent *>(event)->textInserted()
                        << static_cast<QAccessibleTextUpdateEvent *>(event)->textRemoved();
            break;
        case QAccessible::ValueChanged:
            s_announced << static_cast<QAccessibleValueChangeEvent *>(event)->value().toString();
            break;
        // Returns instead of breaking: an event without text, such as a focus change, must not
        // raise the count.
        default:
            return;
        }
        ++s_textEvents;
        // A reader told of a change may ask the field for its value at that moment, so that answer
        // is recorded beside the event's own text.
        if (QAccessibleInterface *accessible = event->accessibleInterface())
            s_announced << accessible->text(QAccessible::Value);
    }

    // The texts that give away one of the secret's characters.
    static QStringList revealing(const QStringList &texts, const QString &secret)
    {
        // One shared character is enough: for the secret "xyz" a text with a single y in it is
        // found, while three mask dots are not. The comparison goes by UTF-16 unit, so half of an
        // emoji counts too.
        QStringList found;
        for (const QString &text : texts) {
            if (std::any_of(secret.begin(), secret.end(),
                            [&](QChar character) { return text.contains(character); }))
                found << text;
        }
        return found;
    }

    // QTest::keyClicks takes ASCII alone; other letters come as a keyboard layout sends them.
    static void type(QWidget *widget, const QString &text)
    {
        // Goes by code point and not by QChar, so that an emoji arrives as one key press with both
        // of its UTF-16 units.
        for (const char32_t codePoint : text.toUcs4()) {
            const QString character = QString::fromUcs4(&codePoint, 1);
            if (codePoint < 0x80)
                QTest::keyClicks(widget, character);
            else
                QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, character, Qt::NoModifier);
        }
    }

    static QWidget *openAlert()
    {
        // Skips a hidden alert that has not been deleted yet. The null result when none is open is
        // what the tests wait for after an answer or a dismissal.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == u"Alert" && widget->isVisible())
                return widget;
        }
        return nullptr;
    }

    // The detail screen's sheet: a destructive choice, another one, and cancel.
    static AlertRequest manageSheet()
    {
        AlertRequest request;
        request.style = AlertRequest::Style::ActionSheet;
        request.title = QStringLiteral("Manage this network");
        request.buttons = {QStringLiteral("Ignore"), QStringLiteral("Forget"), QStringLiteral("Cancel")};
        // The numbers are positions in the list of buttons, and so are the answers: 0 for Ignore,
        // 1 for Forget, 2 for Cancel.
        request.destructiveButton = 0;
        request.cancelButton = 2;
        return request;
    }

    // A shown window with the presenter that puts its alerts over it.
    struct Stage
    {
        Stage()
        {
            window.show();
            presenter.setWindow(&window);
        }
        // Members are destroyed in reverse order, so the presenter goes first, while the window it
        // points to still exists.
        QWidget window;
        QtAlertPresenter presenter;
    };

private slots:
    void initTestCase()
    {
        // Stands where the desktop's accessibility bridge is told of changes. Off screen no
        // assistive technology switches accessibility on, so the test does.
        QAccessible::installUpdateHandler(recordEvent);
        // Reached through Qt's private headers. The platform may offer no accessibility object,
        // hence the check before its use.
        QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(platform);
        platform->setActive(true);
        QVERIFY(QAccessible::isActive());
    }

    void buttonsAnswerOnTheEventLoop()
    {
        Stage stage;
        // No button has this index, so -1 means that no answer has come.
        int answered = -1;
        AlertRequest request;
        // Rich text would turn the tags into bold type, and the %1 below looks like a place to
        // fill in; both are text to be shown as it stands.
        request.title = QStringLiteral("<b>Wi-Fi</b>");
        request.message = QStringLiteral("Joined %1");
        request.buttons = {QStringLiteral("Cancel"), QStringLiteral("OK")};
        const auto alert = stage.presenter.show(request, [&](int index) { answered = index; });
        // show() returned at once: the caller goes on while the alert is up.
        QWidget *dialog = openAlert();
        QVERIFY(dialog);
        const auto labels = dialog->findChildren<QLabel *>();
        QVERIFY(std::all_of(labels.begin(), labels.end(),
                            [](QLabel *label) { return label->textFormat() == Qt::PlainText; }));
        QPushButton *ok = nullptr;
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            ok = button->text() == u"OK" ? button : ok;
        QVERIFY(ok);
        ok->click();
        // click() has already run its handlers, so this shows that the callback is not called from
        // inside them but later, from the event loop.
        QCOMPARE(answered, -1);
        QTRY_COMPARE(answered, 1);
        QTRY_VERIFY(!openAlert());
    }

    void progressAlertSpinsUntilTheProgramDismissesIt()
    {
        Stage stage;
        bool told = false;
        AlertRequest request;
        request.title = QStringLiteral("Home — joining automatically…");
        // The request names no buttons, which leaves dismiss() as the way to end this alert.
        request.activityIndicator = QRect(121, 45, 37, 37);
        const auto alert = stage.presenter.show(request, [&](int) { told = true; });
        QVERIFY(alert->isVisible());
        // A QPointer turns null if the dialog takes the indicator with it. The check after
        // dismiss() therefore asks for two things: that the indicator still exists at that moment
        // and that it has stopped.
        QPointer<ActivityIndicator> indicator = openAlert()->findChild<ActivityIndicator *>();
        QVERIFY(indicator && indicator->isTurning());
        QCOMPARE(indicator->size(), QSize(37, 37));
        QCOMPARE(QAccessible::queryAccessibleInterface(indicator)->role(), QAccessible::Animation);
        QVERIFY(openAlert()->findChildren<QPushButton *>().isEmpty());
        // The index goes with the dismissal but must not reach the callback: told stays false,
        // since the program itself closed the alert.
        alert->dismiss(0);
        QVERIFY(!alert->isVisible());
        QVERIFY(indicator && !indicator->isTurning());
        const QString directory = qEnvironmentVariable("ZORVI_SCREENSHOT_DIR");
        if (!directory.isEmpty()) {
            ApplicationLook::apply();
            const auto styled = stage.presenter.show(request, [](int) {});
            QTest::qWait(50);
            QVERIFY(openAlert()->grab().save(directory + QStringLiteral("/progress.png")));
            styled->dismiss(0);
        }
        // Gives a callback still queued in the event loop its chance to run before told is looked
        // at.
        QTest::qWait(20);
        QVERIFY(!told);
    }

    void actionSheetListsItsChoicesOverTheWindowAndEscapeCancels()
    {
        Stage stage;
        stage.window.resize(360, 640);
        int answered = -1;
        const AlertRequest request = manageSheet();
        const auto sheet = stage.presenter.show(request, [&](int index) { answered = index; });
        QWidget *dialog = openAlert();
        QVERIFY(dialog);
        // The buttons are read from the dialog's object tree and have to stand in the order of the
        // request.
        QStringList order;
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            order << button->text();
        QCOMPARE(order, QStringList({"Ignore", "Forget", "Cancel"}));
        QCOMPARE(dialog->findChildren<QPushButton *>()[0]->objectName(), QStringLiteral("DestructiveButton"));
        QCOMPARE(dialog->width(), stage.window.width());
        // The sheet spans the window's width and sits on its lower edge, with one pixel of
        // tolerance.
        QVERIFY(qAbs(dialog->frameGeometry().bottom() - stage.window.frameGeometry().bottom()) <= 1);
        const QString directory = qEnvironmentVariable("ZORVI_SCREENSHOT_DIR");
        if (!directory.isEmpty()) {
            ApplicationLook::apply();
            QTest::qWait(50);
            dialog->grab().save(directory + QStringLiteral("/sheet.png"));
        }
        // Escape answers with the request's cancelButton, index 2 here.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_COMPARE(answered, 2);
    }

    void enterPressesTheFocusedButtonAndASheetStartsOnCancel()
    {
        Stage stage;
        int answered = -1;
        const AlertRequest request = manageSheet();
        stage.presenter.show(request, [&](int index) { answered = index; });
        QWidget *sheet = openAlert();
        // Key presses go to the widget with the focus, and the dialog's focus takes full effect
        // once its window is active, so the test activates it and waits for that.
        QApplication::setActiveWindow(sheet);
        QVERIFY(QTest::qWaitForWindowActive(sheet));
        QCOMPARE(qobject_cast<QPushButton *>(sheet->focusWidget())->text(), QStringLiteral("Cancel"));
        // One step back from Cancel lands on Forget, so Return then answers 1 and not the sheet's
        // cancel index 2.
        QTest::keyClick(sheet->focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(qobject_cast<QPushButton *>(sheet->focusWidget())->text(), QStringLiteral("Forget"));
        QTest::keyClick(sheet->focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(answered, 1);

        AlertRequest outcome;
        outcome.title = QStringLiteral("Wi-Fi Connection");
        outcome.buttons = {QStringLiteral("OK")};
        // The variable still holds 1 from the sheet, so the 0 awaited below can come from this
        // alert alone.
        stage.presenter.show(outcome, [&](int index) { answered = index; });
        QApplication::setActiveWindow(openAlert());
        QVERIFY(QTest::qWaitForWindowActive(openAlert()));
        QTest::keyClick(openAlert()->focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(answered, 0);
        // The keyboard is the window's again, as no window manager may hand it back.
        QTRY_COMPARE(QApplication::activeWindow(), &stage.window);

        // In a prompt, Return in the field waits; on a button it presses that button.
        AlertRequest prompt;
        prompt.title = QStringLiteral("Pass phrase");
        // No prefilled text, and masked. The request names no default button, unlike the prompt in
        // enterAndEscapeAnswerEveryAlert(), and so Return in the field answers nothing.
        prompt.entryField = AlertRequest::EntryField{QString(), QStringLiteral("Pass phrase"), true, {}};
        prompt.buttons = {QStringLiteral("Cancel"), QStringLiteral("OK")};
        answered = -1;
        stage.presenter.show(prompt, [&](int index) { answered = index; });
        QWidget *dialog = openAlert();
        QApplication::setActiveWindow(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        auto *field = dialog->findChild<QLineEdit *>();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        // An answer would come through the event loop, so the loop gets time to run before -1 is
        // taken to mean none.
        QTest::qWait(20);
        QCOMPARE(answered, -1);
        QPushButton *ok = nullptr;
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            ok = button->text() == u"OK" ? button : ok;
        ok->setFocus();
        QTest::keyClick(ok, Qt::Key_Return);
        QTRY_COMPARE(answered, 1);
    }

    // Enter confirms and Escape cancels in every alert; a sheet stays on its harmless choice.
    void enterAndEscapeAnswerEveryAlert_data()
    {
        // The kind picks the request to build. The focus is "field", "switch" or a button's text,
        // and an empty one keeps the focus where the alert put it.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("one button, Enter") << "outcome" << QString() << int(Qt::Key_Return) << 0;
        QTest::newRow("one button, Escape") << "outcome" << QString() << int(Qt::Key_Escape) << 0;
        // Key_Enter is the key on the number pad, Key_Return the main one; both have to confirm.
        // The sheet answers 2 because it opens with the focus on Cancel.
        QTest::newRow("sheet, Enter") << "sheet" << QString() << int(Qt::Key_Enter) << 2;
        QTest::newRow("sheet, Escape") << "sheet" << QString() << int(Qt::Key_Escape) << 2;
        QTest::newRow("prompt, Enter in the field") << "prompt"
                                                    << "field" << int(Qt::Key_Return) << 1;
        // Enter on the switch must confirm with the default button and not flip the switch.
        QTest::newRow("prompt, Enter on the switch") << "prompt"
                                                     << "switch" << int(Qt::Key_Return) << 1;
        // The focused button wins over the default one: 0, although the request names 1.
        QTest::newRow("prompt, Enter on Cancel") << "prompt"
                                                 << "Cancel" << int(Qt::Key_Return) << 0;
        QTest::newRow("prompt, Escape in the field") << "prompt"
                                                     << "field" << int(Qt::Key_Escape) << 0;
    }

    void enterAndEscapeAnswerEveryAlert()
    {
        QFETCH(QString, kind);
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, expected);
        Stage stage;
        AlertRequest request;
        if (kind == u"sheet") {
            request = manageSheet();
        } else {
            request.title = QStringLiteral("Wi-Fi Connection");
            request.buttons = {QStringLiteral("OK")};
        }
        if (kind == u"prompt") {
            request.entryField = AlertRequest::EntryField{QString(), QStringLiteral("Pass phrase"), true, {}};
            request.buttons = {QStringLiteral("Cancel"), QStringLiteral("OK")};
            // In a prompt these two decide the keys: Escape in the field answers 0, Enter there
            // answers 1.
            request.cancelButton = 0;
            request.defaultButton = 1;
        }
        int answered = -1;
        stage.presenter.show(request, [&](int index) { answered = index; });
        QWidget *dialog = openAlert();
        QApplication::setActiveWindow(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        // Falls back to the dialog itself when nothing in it has the focus.
        QWidget *target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
        if (focus == u"field")
            target = dialog->findChild<QLineEdit *>();
        else if (focus == u"switch")
            target = dialog->findChild<QCheckBox *>(QStringLiteral("RevealEntry"));
        // Changes the target just for a button whose text equals the focus, so the field, the
        // switch or the initial focus chosen above survives the loop.
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            target = button->text() == focus ? button : target;
        QVERIFY(target);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
        QTRY_COMPARE(answered, expected);
    }

    // The switch beside the masked field shows the typing and hides it again, off each time a
    // prompt opens; hidden again, the typing is masked again to assistive technology.
    void theSwitchShowsAndHidesTheTypedText()
    {
        Stage stage;
        AlertRequest request;
        request.title = QStringLiteral("Pass phrase");
        request.entryField =
            AlertRequest::EntryField{QStringLiteral("kept"), QStringLiteral("Pass phrase"), true, {}};
        request.buttons = {QStringLiteral("Cancel"), QStringLiteral("OK")};
        // The second round opens the same request again, to show that neither the switch nor the
        // typing carries over from the first.
        for (int opening = 0; opening < 2; ++opening) {
            const auto alert = stage.presenter.show(request, [](int) {});
            auto *field = openAlert()->findChild<QLineEdit *>();
            auto *reveal = openAlert()->findChild<QCheckBox *>(QStringLiteral("RevealEntry"));
            QVERIFY(reveal);
            QVERIFY(!reveal->isChecked());
            QCOMPARE(field->echoMode(), QLineEdit::Password);
            QVERIFY(reveal->height() >= 44);
            // Aimed near the left edge, where the box is drawn: a check box ignores clicks beyond
            // its box and label, and the middle of a wide one may lie there.
            QTest::mouseClick(reveal, Qt::LeftButton, {}, QPoint(8, reveal->height() / 2));
            QCOMPARE(field->echoMode(), QLineEdit::Normal);
            QCOMPARE(field->displayText(), QStringLiteral("kept"));
            // The switch is turned off with the keyboard, so both ways of working it are covered.
            QTest::keyClick(reveal, Qt::Key_Space);
            QCOMPARE(field->echoMode(), QLineEdit::Password);
            QVERIFY(field->displayText() != QStringLiteral("kept"));
            // Cleared once the field is masked again, since events from the time the text was
            // visible may rightly carry it.
            s_announced.clear();
            type(field, QStringLiteral("xyz"));
            QVERIFY2(revealing(s_announced, QStringLiteral("xyz")).isEmpty(),
                     qPrintable(s_announced.join(u'|')));
            // The prefilled "kept" followed by "xyz". The second round gives the same, so the new
            // field started from the request and not from what was typed before.
            QCOMPARE(alert->entryText(), QStringLiteral("keptxyz"));
            alert->dismiss(0);
            // Waits until the dialog is gone; otherwise openAlert() might find the old one in the
            // next round.
            QTRY_VERIFY(!openAlert());
        }
        // An entry field that shows its text has nothing to reveal.
        request.entryField->masked = false;
        const auto plain = stage.presenter.show(request, [](int) {});
        QVERIFY(!openAlert()->findChild<QCheckBox *>());
        plain->dismiss(0);
    }

    void escapeClosesALoneButtonAlertButNotAProgressAlert()
    {
        Stage stage;
        int answered = -1;
        AlertRequest outcome;
        outcome.title = QStringLiteral("Wi-Fi Connection");
        outcome.buttons = {QStringLiteral("OK")};
        stage.presenter.show(outcome, [&](int index) { answered = index; });
        // The request names no cancel button, yet Escape gives 0, the index of the single button.
        QTest::keyClick(openAlert(), Qt::Key_Escape);
        QTRY_COMPARE(answered, 0);

        AlertRequest progress;
        progress.title = QStringLiteral("Joining");
        progress.activityIndicator = QRect(121, 45, 37, 37);
        const auto alert = stage.presenter.show(progress, [](int) {});
        // Without a button Escape has nothing to answer with, and the alert must stay up until the
        // program dismisses it.
        QTest::keyClick(openAlert(), Qt::Key_Escape);
        QVERIFY(alert->isVisible());
        alert->dismiss(0);
    }

    void theShadeCoversTheWindowThroughAResize()
    {
        Stage stage;
        stage.window.resize(360, 640);
        AlertRequest progress;
        progress.title = QStringLiteral("Joining");
        progress.buttons = {QStringLiteral("Cancel")};
        const auto alert = stage.presenter.show(progress, [](int) {});
        auto *shade = stage.window.findChild<QWidget *>(QStringLiteral("AlertShade"));
        QVERIFY(shade);
        stage.window.resize(500, 700);
        // A child's geometry is given in its parent's coordinates, so covering the window means
        // being equal to its rect(), wherever the window stands on the screen.
        QTRY_COMPARE(shade->geometry(), stage.window.rect());
        // The alert moves with the window's middle.
        QTRY_COMPARE(openAlert()->frameGeometry().center().x(), stage.window.frameGeometry().center().x());
        alert->dismiss(0);
        // The shade has to leave with the alert, or it would go on covering the window.
        QTRY_VERIFY(!stage.window.findChild<QWidget *>(QStringLiteral("AlertShade")));
    }

    void entryFieldIsMaskedAndPrefilled()
    {
        Stage stage;
        AlertRequest request;
        request.title = QStringLiteral("Pass phrase");
        request.entryField =
            AlertRequest::EntryField{QStringLiteral("remembered"), QStringLiteral("Pass phrase"), true, {}};
        request.buttons = {QStringLiteral("Cancel"), QStringLiteral("OK")};
        const auto alert = stage.presenter.show(request, [](int) {});
        auto *field = openAlert()->findChild<QLineEdit *>();
        QVERIFY(field);
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        // The handle gives the real text while the field on screen shows mask characters.
        QCOMPARE(alert->entryText(), QStringLiteral("remembered"));
        // Return only ends the typing; the prompt waits for a button.
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(alert->isVisible());
        const QString directory = qEnvironmentVariable("ZORVI_SCREENSHOT_DIR");
        if (!directory.isEmpty()) {
            ApplicationLook::apply();
            stage.window.resize(360, 640);
            QTest::qWait(50);
            openAlert()->grab().save(directory + QStringLiteral("/alert.png"));
        }
        alert->dismiss(0);
    }

    void theMaskedFieldNeverTellsAssistiveTechnologyItsCharacters_data()
    {
        QTest::addColumn<QString>("prefilled");
        QTest::addColumn<QString>("typed");
        QTest::newRow("plain letters and digits") << QString() << QStringLiteral("hunter2");
        QTest::newRow("accented letters") << QString() << QStringLiteral("Grüße für Zoë");
        // None of these letters is ASCII, so type() sends them as single key events; the last
        // character takes two UTF-16 units.
        QTest::newRow("other scripts") << QString() << QStringLiteral("пароль 秘密 كلمة 🔑");
        // The typed letters do not occur in the remembered phrase, so a leak of either part can be
        // told from the other.
        QTest::newRow("a remembered phrase, typed on")
            << QStringLiteral("remembered") << QStringLiteral("xyz");
    }

    void theMaskedFieldNeverTellsAssistiveTechnologyItsCharacters()
    {
        QFETCH(QString, prefilled);
        QFETCH(QString, typed);
        Stage stage;
        AlertRequest request;
        request.title = QStringLiteral("Pass phrase");
        request.entryField = AlertRequest::EntryField{prefilled, QStringLiteral("Pass phrase"), true, {}};
        request.buttons = {QStringLiteral("Cancel"), QStringLiteral("OK")};
        const auto alert = stage.presenter.show(request, [](int) {});
        auto *field = openAlert()->findChild<QLineEdit *>();
        QVERIFY(field);
        // Starts the record after the alert has opened, so the count below belongs to the typing.
        s_announced.clear();
        s_textEvents = 0;
        // Produces an insertion, a removal and a replacement. With "remembered" and "xyz" the
        // field goes from "rememberedxyz" to "rememberedxy", is selected whole, and ends as "xyz".
        type(field, typed);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        type(field, typed);
        // Both parts are secret, although the prefilled one has been typed over by now.
        const QString secret = prefilled + typed;
        QCOMPARE(alert->entryText(), typed);
        QVERIFY2(s_textEvents > 0, "the field told of no text change");

        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(field);
        QVERIFY(accessible);
        // What the desktop's bridge reports as password text.
        QCOMPARE(accessible->role(), QAccessible::EditableText);
        QVERIFY(accessible->state().passwordEdit);
        // Its name and description may be the placeholder's words, never the secret.
        for (QAccessible::Text kind : {QAccessible::Name, QAccessible::Description, QAccessible::Help})
            QVERIFY2(!accessible->text(kind).contains(typed), qPrintable(accessible->text(kind)));
        // Joins what the events carried with what the field answers when asked directly, as value,
        // as whole text and piece by piece.
        QStringList told = s_announced;
        told << accessible->text(QAccessible::Value);
        if (QAccessibleValueInterface *value = accessible->valueInterface())
            told << value->currentValue().toString();
        QAccessibleTextInterface *text = accessible->textInterface();
        QVERIFY(text);
        told << text->text(0, text->characterCount());
        // Includes the position after the last character, where a cursor can stand. Three
        // characters make 4 offsets, and with 4 boundaries and 3 questions each that is 48 texts.
        for (int offset = 0; offset <= text->characterCount(); ++offset) {
            for (QAccessible::TextBoundaryType boundary :
                 {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::LineBoundary,
                  QAccessible::NoBoundary}) {
                // The calls have to be given somewhere to store the bounds of the piece; the test
                // looks at the text alone.
                int start = 0;
                int end = 0;
                told << text->textAtOffset(offset, boundary, &start, &end)
                     << text->textBeforeOffset(offset, boundary, &start, &end)
                     << text->textAfterOffset(offset, boundary, &start, &end);
            }
        }
        const QStringList leaks = revealing(told, secret);
        QVERIFY2(leaks.isEmpty(), qPrintable(leaks.join(u'|')));
        alert->dismiss(0);
    }
};

// Widgets need a QApplication, which this macro creates and the guiless one does not.
QTEST_MAIN(TestQtAlertPresenter)
#include "test_qt_alert_presenter.moc"
