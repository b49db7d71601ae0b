/*
 * Wires the fun-tools page buttons, and the main form's horoscope, analysis and surname-origin
 * buttons, to online queries and result windows. Network queries go through runRequests: the
 * button shows a wait text and is disabled, requests run in the background, and the callback on
 * the window thread restores the button, shows the answer or a failure, and emits toolFinished
 * with the tool's name. The horoscope and constellation buttons open a ResultPageWindow on a local
 * content address computed from the chosen month and day. The analysis buttons post the person
 * form to several paths, write the resulting page and then open an AnalysisPageWindow. The
 * destructor calls shutdown(), which waits for background jobs.
 */
#include "tools/OnlineToolsGui.h"

#include "base/Prompts.h"
#include "base/ServerAddresses.h"
#include "base/Worker.h"
#include "calendar/BaziAnalysis.h"
#include "calendar/CalendarService.h"
#include "scoring/AnalysisPageWindow.h"
#include "scoring/ResultPageWindow.h"
#include "tools/DictionaryWindow.h"
#include "tools/FunToolsPage.h"
#include "tools/SurnameOriginWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace lumio {
namespace {

// Text shown on a button while its request runs.
const QString kWait = QStringLiteral("请稍等...");

// An empty or unusable answer: the server could not be reached, as far as the user can tell.
Error noAnswer()
{
    return Error{ErrorKind::ServerUnreachable, QStringLiteral("empty or unusable answer")};
}

// Returns an empty string for a null box, so absent controls need no checks.
QString comboText(const QComboBox *box)
{
    return box ? box->currentText() : QString();
}

// Trimmed text, or empty for a null edit.
QString lineText(const QLineEdit *edit)
{
    return edit ? edit->text().trimmed() : QString();
}

} // namespace

// Parented to the window, so it is destroyed with it.
OnlineToolsGui::OnlineToolsGui(QWidget *window, const OnlineToolControls &controls, OnlineToolHooks hooks)
    : QObject(window)
    , m_window(window)
    , m_controls(controls)
    , m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("OnlineToolsGui"));
    // Absent buttons are skipped. The handler receives the clicked button, which lets one handler
    // restore the right button's text.
    const auto onClick = [this](QPushButton *b, std::function<void(QPushButton *)> handler) {
        if (b)
            connect(b, &QPushButton::clicked, this, [b, handler] { handler(b); });
    };

    if (FunToolsPage *fun = m_controls.funTools) {
        onClick(fun->phoneQuery(), [this](QPushButton *) { phone(); });
        onClick(fun->gender().query, [this](QPushButton *) { gender(); });
        // Same order as FunToolsPage::omens(); the index i lets omen() find its own time list and
        // radio.
        const Omen omens[] = {Omen::Face, Omen::Heart, Omen::Eye, Omen::Ear};
        const QStringList periods = omenPeriods();
        for (int i = 0; i < 4; ++i) {
            // The lists may predate the 子时 item; it is number 12.
            QComboBox *list = fun->omens()[size_t(i)].time;
            // Appends only the periods past the list's current count; existing items are kept as
            // they are.
            for (qsizetype p = list->count(); p < periods.size(); ++p)
                list->addItem(periods[p]);
            const Omen kind = omens[i];
            onClick(fun->omens()[size_t(i)].analyse, [this, kind, i](QPushButton *b) { omen(kind, i, b); });
        }
        for (int k = 1; k <= 4; ++k) {
            const QString name = horoscopeKindName(k);
            // Month and day are read at click time; the page's year list is not used.
            onClick(fun->horoscope().kinds[size_t(k - 1)], [this, k, name, fun](QPushButton *b) {
                horoscope(k, fun->horoscope().month, fun->horoscope().day, name, b);
            });
        }
        onClick(fun->constellationAnalyse(), [this](QPushButton *) { constellationQuery(); });
    }
    // Main-form horoscope buttons take month and day from date[1] and date[2]. The caption is the
    // trimmed full name, '_' and the kind name.
    for (int k = 1; k <= 4; ++k) {
        const QString name = horoscopeKindName(k);
        onClick(m_controls.horoscopes[size_t(k - 1)], [this, k, name](QPushButton *b) {
            horoscope(k, m_controls.date[1], m_controls.date[2],
                      lineText(m_controls.surname) + lineText(m_controls.givenName) + u'_' + name, b);
        });
    }
    const Analysis analyses[] = {Analysis::Person, Analysis::Career, Analysis::Other};
    for (size_t i = 0; i < 3; ++i) {
        const Analysis a = analyses[i];
        onClick(m_controls.analyses[i], [this, a](QPushButton *b) { analysis(a, b); });
    }
    // The hook, if set, supplies the surname; without it an empty name is passed.
    onClick(m_controls.surnameOrigin,
            [this](QPushButton *) { openSurnameOrigin(m_hooks.surname ? m_hooks.surname() : QString()); });
}

OnlineToolsGui::~OnlineToolsGui()
{
    shutdown();
}

// Also runs from the destructor, so a callback never outlives this object.
void OnlineToolsGui::shutdown()
{
    waitForBackgroundJobs();
}

// Requests are sent one after another, and answers keep the same order, one per request. Restoring
// the button is left to done.
void OnlineToolsGui::runRequests(QPushButton *button, const QList<OnlineRequest> &requests,
                                 std::function<void(const QList<QByteArray> &answers)> done)
{
    if (button) {
        button->setText(kWait);
        button->setEnabled(false);
    }
    // Back on the window thread; dropped when the tools are gone.
    runInBackground<QList<QByteArray>>(
        this,
        [requests] {
            QList<QByteArray> answers;
            for (const OnlineRequest &r : requests)
                answers << sendOnlineRequest(r);
            return answers;
        },
        std::move(done));
}

void OnlineToolsGui::phone()
{
    // An empty field returns silently; a number rejected by phoneLuckNumber gets a bad-input
    // prompt and sends nothing.
    const QString number = m_controls.funTools->phoneNumber()->text();
    if (number.isEmpty())
        return;
    const auto w = phoneLuckNumber(number);
    if (!w) {
        showFailure(m_window, ErrorKind::BadInput, QStringLiteral("提示"), invalidPhoneText(), lcTools());
        return;
    }
    QPushButton *button = m_controls.funTools->phoneQuery();
    runRequests(button, {phoneRequest(*w)}, [this, button, number](const QList<QByteArray> &answers) {
        const QString text = phoneAnswerText(answers.value(0));
        button->setText(QStringLiteral("查询"));
        button->setEnabled(true);
        // An empty or unparsable answer is shown as an unreachable server.
        if (text.isEmpty())
            showFailure(m_window, noAnswer(), QString(), lcTools());
        else
            prompts().information(m_window, number.trimmed() + QStringLiteral("查询结果"), text);
        emit toolFinished(QStringLiteral("手机吉凶"));
    });
}

void OnlineToolsGui::omen(Omen kind, int index, QPushButton *button)
{
    const FunToolsPage::OmenTool &tool = m_controls.funTools->omens()[size_t(index)];
    // The server numbers periods from 1, so the first list item is sent as 1.
    const int time = tool.time->currentIndex() + 1;
    QString side;
    if (omenHasSide(kind)) {
        const QRadioButton *left = tool.left;
        // Only kinds with a side send it; a missing or unchecked left radio sends "右".
        side = left && left->isChecked() ? QStringLiteral("左") : QStringLiteral("右");
    }
    runRequests(button, {omenRequest(kind, time, side)}, [this, button](const QList<QByteArray> &answers) {
        const QString text = omenAnswerText(answers.value(0));
        button->setText(QStringLiteral("开始分析"));
        button->setEnabled(true);
        if (text.isEmpty())
            showFailure(m_window, noAnswer(), QString(), lcTools());
        else
            prompts().information(m_window, QStringLiteral("预测结果"), text);
        emit toolFinished(QStringLiteral("民俗预测"));
    });
}

void OnlineToolsGui::gender()
{
    const FunToolsPage::GenderTool &tool = m_controls.funTools->gender();
    const QString surname = lineText(tool.motherSurname);
    const QString given = lineText(tool.motherGivenName);
    // Both name parts are required; otherwise nothing happens.
    if (surname.isEmpty() || given.isEmpty())
        return;
    QPushButton *button = tool.query;
    const OnlineRequest request =
        genderRequest(surname, given, comboText(tool.motherAge), comboText(tool.pregnancyMonth));
    runRequests(button, {request}, [this, button](const QList<QByteArray> &answers) {
        const QString message = genderMessage(answers.value(0));
        button->setText(QStringLiteral("查询"));
        button->setEnabled(true);
        if (message.isEmpty())
            showFailure(m_window, noAnswer(), QString(), lcTools());
        else
            prompts().information(m_window, QStringLiteral("查询结果"), message);
        emit toolFinished(QStringLiteral("生男生女"));
    });
}

// The window deletes itself on close. The button stays disabled until finished, and that
// connection is tied to the button, so it is dropped if the button goes first.
void OnlineToolsGui::showResultWindow(const QString &caption, const QString &address, QPushButton *button)
{
    auto *window = new ResultPageWindow(caption, QUrl(address), m_window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (button) {
        button->setEnabled(false);
        connect(window, &QDialog::finished, button, [button] { button->setEnabled(true); });
    }
    window->show();
}

void OnlineToolsGui::horoscope(int kind, QComboBox *monthList, QComboBox *dayList, const QString &caption,
                               QPushButton *button)
{
    // A non-numeric month or day reads as 0; constellationNumber then returns 0, which means no
    // usable date.
    const int n = CalendarService::constellationNumber(comboText(monthList).toInt(), comboText(dayList).toInt());
    if (n == 0) {
        prompts().information(m_window, QStringLiteral("提示"), missingDateText());
        return;
    }
    showResultWindow(caption, contentAddress(horoscopePath(n, kind)), button);
}

void OnlineToolsGui::constellationQuery()
{
    FunToolsPage *fun = m_controls.funTools;
    const int n = CalendarService::constellationNumber(comboText(fun->constellationMonth()).toInt(),
                                                       comboText(fun->constellationDay()).toInt());
    if (n == 0) {
        prompts().information(m_window, QStringLiteral("提示"), missingDateText());
        return;
    }
    showResultWindow(QStringLiteral("星座查询"), contentAddress(constellationQueryPath(n)),
                     fun->constellationAnalyse());
}

// Undoes what analysis() does to all three buttons and the busy indicator, whichever button was
// clicked.
void OnlineToolsGui::restoreAnalysisButtons()
{
    const Analysis analyses[] = {Analysis::Person, Analysis::Career, Analysis::Other};
    for (size_t i = 0; i < 3; ++i) {
        if (QPushButton *b = m_controls.analyses[i]) {
            b->setText(analysisName(analyses[i]));
            b->setEnabled(true);
        }
    }
    if (m_controls.analysisBusy)
        m_controls.analysisBusy->hide();
}

// Sends one POST per path of the kind, all with the same form. Every analysis button is disabled,
// so only one analysis runs at a time. Every outcome ends with toolFinished.
void OnlineToolsGui::analysis(Analysis kind, QPushButton *button)
{
    const QString surname = lineText(m_controls.surname);
    const QString given = lineText(m_controls.givenName);
    const QString form = personForm(surname, given, comboText(m_controls.gender), comboText(m_controls.date[0]),
                                    comboText(m_controls.date[1]), comboText(m_controls.date[2]));
    QList<OnlineRequest> requests;
    for (const QString &path : analysisPaths(kind))
        requests << OnlineRequest{"POST", OnlineServer::Analysis, path, form};
    if (m_controls.analysisBusy)
        m_controls.analysisBusy->show();
    for (QPushButton *b : m_controls.analyses) {
        if (b)
            b->setEnabled(false);
    }
    runRequests(button, requests, [this, kind, surname, given](const QList<QByteArray> &answers) {
        const std::optional<QString> page = analysisPage(kind, answers);
        restoreAnalysisButtons();
        if (!page) {
            showFailure(m_window, noAnswer(), QString(), lcTools());
            emit toolFinished(analysisName(kind));
            return;
        }
        // A page that cannot be written shows a file error instead of opening an empty window.
        if (!writeAnalysisPage(*page)) {
            showFailure(m_window, ErrorKind::FileUnwritable, QStringLiteral("错误"),
                        QStringLiteral("无法写入分析结果页"), lcTools());
            emit toolFinished(analysisName(kind));
            return;
        }
        const QString caption = analysisCaption(kind, surname, given);
        // The window opens 500 ms later; the timer is tied to this object, so it is dropped if the
        // tools are destroyed first.
        QTimer::singleShot(500, this, [this, caption, kind] {
            auto *window = new AnalysisPageWindow(caption, m_controls.scoreButton, m_window);
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->show();
            emit toolFinished(analysisName(kind));
        });
    });
}

void OnlineToolsGui::openBaziTool(const QString &caption, const BaziProfile &profile)
{
    // Without an openPage hook, nothing opens at all.
    if (!m_hooks.openPage)
        return;
    if (caption == QStringLiteral("万年历")) {
        m_hooks.openPage(caption, contentAddress(QStringLiteral("/wnl2/index.html")));
        return;
    }
    // 星座密码 needs the constellation, 属相密码 the animal, and every other caption month and day.
    const QString field = caption == QStringLiteral("星座密码")   ? profile.constellation
                          : caption == QStringLiteral("属相密码") ? profile.animal
                                                                  : profile.month + profile.day;
    // No analysis yet (or a failed one): there is nothing to look up.
    if (field.isEmpty() || (caption != QStringLiteral("星座密码") && caption != QStringLiteral("属相密码") &&
                            (profile.month.isEmpty() || profile.day.isEmpty()))) {
        prompts().information(m_window, QStringLiteral("提示"), QStringLiteral("所选时间不存在"));
        return;
    }
    // A caption that matches none of these branches passes the check and opens nothing.
    if (caption == QStringLiteral("星座密码"))
        m_hooks.openPage(
            profile.constellation + QStringLiteral("的星座密码"),
            contentAddress(contentPath(QStringLiteral("/xzmm/") + profile.constellation + QStringLiteral(".htm"))));
    else if (caption == QStringLiteral("生日密码"))
        m_hooks.openPage(profile.month + u'月' + profile.day + QStringLiteral("日的生日密码"),
                         contentAddress(contentPath(QStringLiteral("/srmm/") + profile.month + u'-' + profile.day +
                                                    QStringLiteral(".htm"))));
    else if (caption == QStringLiteral("属相密码"))
        m_hooks.openPage(
            profile.animal + QStringLiteral("的属相密码"),
            contentAddress(contentPath(QStringLiteral("/sxmm/") + profile.animal + QStringLiteral(".htm"))));
    else if (caption == QStringLiteral("历史上的今天"))
        m_hooks.openPage(
            QStringLiteral("历史上的今天") + profile.month + u'月' + profile.day + u'日',
            contentAddress(QStringLiteral("/today/index.asp?key=") + profile.month + u'月' + profile.day + u'日'));
}

void OnlineToolsGui::openDictionary(const QString &character)
{
    // A self-deleting, maximized window, not tied to any button.
    auto *window = new DictionaryWindow(m_window, character);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->showMaximized();
}

void OnlineToolsGui::openSurnameOrigin(const QString &surname)
{
    // From the menu no surname is given: the baby's surname is proposed all the same.
    QString shown = surname;
    if (shown.isEmpty() && m_hooks.surname)
        shown = m_hooks.surname();
    // Spaces are stripped from both a given and a proposed surname.
    shown.remove(QLatin1Char(' '));
    auto *window = new SurnameOriginWindow(m_window, shown);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->showMaximized();
}

} // namespace lumio
