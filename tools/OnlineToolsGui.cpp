#include "tools/OnlineToolsGui.h"

#include "base/Prompts.h"
#include "base/ServerAddresses.h"
#include "base/Worker.h"
#include "calendar/BaziAnalysis.h"
#include "calendar/CalendarService.h"
#include "scoring/AnalysisPageWindow.h"
#include "scoring/ResultPageWindow.h"
#include "tools/DictionaryWindow.h"
#include "tools/SurnameOriginWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace lumio {
namespace {

const QString kWait = QStringLiteral("请稍等...");

QString comboText(QWidget *w, const QString &name)
{
    auto *box = w->findChild<QComboBox *>(name);
    return box ? box->currentText() : QString();
}

QString lineText(QWidget *w, const QString &name)
{
    auto *edit = w->findChild<QLineEdit *>(name);
    return edit ? edit->text().trimmed() : QString();
}

} // namespace

OnlineToolsGui::OnlineToolsGui(QWidget *window, OnlineToolHooks hooks)
    : QObject(window)
    , m_window(window)
    , m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("OnlineToolsGui"));
    const auto button = [window](const QString &name) { return window->findChild<QPushButton *>(name); };
    const auto onClick = [this, &button](const QString &name, std::function<void(QPushButton *)> handler) {
        if (QPushButton *b = button(name))
            connect(b, &QPushButton::clicked, this, [b, handler] { handler(b); });
    };

    onClick(QStringLiteral("手机吉凶_查询"), [this](QPushButton *) { phone(); });
    onClick(QStringLiteral("生男生女_查询"), [this](QPushButton *) { gender(); });
    const struct
    {
        Omen omen;
        const char16_t *name, *list, *left;
    } omens[] = {{Omen::Face, u"面热预测", u"组合框10", u""},
                 {Omen::Heart, u"心惊预测", u"组合框11", u""},
                 {Omen::Eye, u"眼跳预测", u"组合框13", u"单选框6"},
                 {Omen::Ear, u"耳鸣预测", u"组合框14", u"单选框3"}};
    const QStringList periods = omenPeriods();
    for (const auto &o : omens) {
        // The lists may predate the 子时 item; it is number 12.
        if (auto *list = window->findChild<QComboBox *>(QString::fromUtf16(o.list))) {
            for (qsizetype i = list->count(); i < periods.size(); ++i)
                list->addItem(periods[i]);
        }
        const Omen kind = o.omen;
        const QString list = QString::fromUtf16(o.list), left = QString::fromUtf16(o.left);
        onClick(QString::fromUtf16(o.name) + QStringLiteral("_开始分析"),
                [this, kind, list, left](QPushButton *b) { omen(kind, list, left, b); });
    }
    for (int k = 1; k <= 4; ++k) {
        const QString name = horoscopeKindName(k);
        onClick(name, [this, k, name](QPushButton *b) {
            horoscope(k, QStringLiteral("组合框3"), QStringLiteral("组合框4"),
                      lineText(m_window, QStringLiteral("编辑框4")) + lineText(m_window, QStringLiteral("编辑框5")) +
                          u'_' + name,
                      b);
        });
        onClick(QStringLiteral("运势分析_") + name, [this, k, name](QPushButton *b) {
            horoscope(k, QStringLiteral("组合框16"), QStringLiteral("组合框17"), name, b);
        });
    }
    onClick(QStringLiteral("星座查询_分析"), [this](QPushButton *) { constellationQuery(); });
    const Analysis analyses[] = {Analysis::Person, Analysis::Career, Analysis::Other};
    for (Analysis a : analyses)
        onClick(analysisName(a), [this, a](QPushButton *b) { analysis(a, b); });
    onClick(QStringLiteral("按钮20"),
            [this](QPushButton *) { openSurnameOrigin(m_hooks.surname ? m_hooks.surname() : QString()); });
}

OnlineToolsGui::~OnlineToolsGui()
{
    shutdown();
}

void OnlineToolsGui::shutdown()
{
    waitForBackgroundJobs();
}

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
    const QString number = m_window->findChild<QLineEdit *>(QStringLiteral("编辑框11"))->text();
    if (number.isEmpty())
        return;
    const auto w = phoneLuckNumber(number);
    if (!w) {
        prompts().information(m_window, QStringLiteral("提示"), invalidPhoneText());
        return;
    }
    QPushButton *button = m_window->findChild<QPushButton *>(QStringLiteral("手机吉凶_查询"));
    runRequests(button, {phoneRequest(*w)}, [this, button, number](const QList<QByteArray> &answers) {
        const QString text = phoneAnswerText(answers.value(0));
        button->setText(QStringLiteral("查询"));
        button->setEnabled(true);
        if (text.isEmpty())
            prompts().information(m_window, QString(), connectionFailedText());
        else
            prompts().information(m_window, number.trimmed() + QStringLiteral("查询结果"), text);
        emit toolFinished(QStringLiteral("手机吉凶"));
    });
}

void OnlineToolsGui::omen(Omen kind, const QString &list, const QString &leftButton, QPushButton *button)
{
    auto *box = m_window->findChild<QComboBox *>(list);
    const int time = box ? box->currentIndex() + 1 : 1;
    QString side;
    if (omenHasSide(kind)) {
        auto *left = m_window->findChild<QRadioButton *>(leftButton);
        side = left && left->isChecked() ? QStringLiteral("左") : QStringLiteral("右");
    }
    runRequests(button, {omenRequest(kind, time, side)}, [this, button](const QList<QByteArray> &answers) {
        const QString text = omenAnswerText(answers.value(0));
        button->setText(QStringLiteral("开始分析"));
        button->setEnabled(true);
        if (text.isEmpty())
            prompts().information(m_window, QString(), connectionFailedText());
        else
            prompts().information(m_window, QStringLiteral("预测结果"), text);
        emit toolFinished(QStringLiteral("民俗预测"));
    });
}

void OnlineToolsGui::gender()
{
    const QString surname = lineText(m_window, QStringLiteral("编辑框9"));
    const QString given = lineText(m_window, QStringLiteral("编辑框10"));
    if (surname.isEmpty() || given.isEmpty())
        return;
    QPushButton *button = m_window->findChild<QPushButton *>(QStringLiteral("生男生女_查询"));
    const OnlineRequest request = genderRequest(surname, given, comboText(m_window, QStringLiteral("组合框7")),
                                                comboText(m_window, QStringLiteral("组合框8")));
    runRequests(button, {request}, [this, button](const QList<QByteArray> &answers) {
        const QString message = genderMessage(answers.value(0));
        button->setText(QStringLiteral("查询"));
        button->setEnabled(true);
        if (message.isEmpty())
            prompts().information(m_window, QString(), connectionFailedText());
        else
            prompts().information(m_window, QStringLiteral("查询结果"), message);
        emit toolFinished(QStringLiteral("生男生女"));
    });
}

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

void OnlineToolsGui::horoscope(int kind, const QString &monthList, const QString &dayList, const QString &caption,
                               QPushButton *button)
{
    const int n = CalendarService::constellationNumber(comboText(m_window, monthList).toInt(),
                                                       comboText(m_window, dayList).toInt());
    if (n == 0) {
        prompts().information(m_window, QStringLiteral("提示"), missingDateText());
        return;
    }
    showResultWindow(caption, contentAddress(horoscopePath(n, kind)), button);
}

void OnlineToolsGui::constellationQuery()
{
    const int n = CalendarService::constellationNumber(comboText(m_window, QStringLiteral("组合框19")).toInt(),
                                                       comboText(m_window, QStringLiteral("组合框20")).toInt());
    if (n == 0) {
        prompts().information(m_window, QStringLiteral("提示"), missingDateText());
        return;
    }
    showResultWindow(QStringLiteral("星座查询"), contentAddress(constellationQueryPath(n)),
                     m_window->findChild<QPushButton *>(QStringLiteral("星座查询_分析")));
}

void OnlineToolsGui::restoreAnalysisButtons()
{
    const Analysis analyses[] = {Analysis::Person, Analysis::Career, Analysis::Other};
    for (Analysis a : analyses) {
        if (auto *b = m_window->findChild<QPushButton *>(analysisName(a))) {
            b->setText(analysisName(a));
            b->setEnabled(true);
        }
    }
    if (auto *busy = m_window->findChild<QWidget *>(QStringLiteral("图片框进度条")))
        busy->hide();
}

void OnlineToolsGui::analysis(Analysis kind, QPushButton *button)
{
    const QString surname = lineText(m_window, QStringLiteral("编辑框4"));
    const QString given = lineText(m_window, QStringLiteral("编辑框5"));
    const QString form = personForm(
        surname, given, comboText(m_window, QStringLiteral("组合框1")), comboText(m_window, QStringLiteral("组合框2")),
        comboText(m_window, QStringLiteral("组合框3")), comboText(m_window, QStringLiteral("组合框4")));
    QList<OnlineRequest> requests;
    for (const QString &path : analysisPaths(kind))
        requests << OnlineRequest{"POST", OnlineServer::Analysis, path, form};
    if (auto *busy = m_window->findChild<QWidget *>(QStringLiteral("图片框进度条")))
        busy->show();
    const Analysis analyses[] = {Analysis::Person, Analysis::Career, Analysis::Other};
    for (Analysis a : analyses) {
        if (auto *b = m_window->findChild<QPushButton *>(analysisName(a)))
            b->setEnabled(false);
    }
    runRequests(button, requests, [this, kind, surname, given](const QList<QByteArray> &answers) {
        const std::optional<QString> page = analysisPage(kind, answers);
        restoreAnalysisButtons();
        if (!page) {
            prompts().information(m_window, QString(), connectionFailedText());
            emit toolFinished(analysisName(kind));
            return;
        }
        if (!writeAnalysisPage(*page)) {
            prompts().information(m_window, QStringLiteral("错误"), QStringLiteral("无法写入分析结果页"));
            emit toolFinished(analysisName(kind));
            return;
        }
        const QString caption = analysisCaption(kind, surname, given);
        QTimer::singleShot(500, this, [this, caption, kind] {
            auto *window =
                new AnalysisPageWindow(caption, m_window->findChild<QPushButton *>(QStringLiteral("按钮2")), m_window);
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->show();
            emit toolFinished(analysisName(kind));
        });
    });
}

void OnlineToolsGui::openBaziTool(const QString &caption, const BaziProfile &profile)
{
    if (!m_hooks.openPage)
        return;
    if (caption == QStringLiteral("万年历")) {
        m_hooks.openPage(caption, contentAddress(QStringLiteral("/wnl2/index.html")));
        return;
    }
    const QString field = caption == QStringLiteral("星座密码")   ? profile.constellation
                          : caption == QStringLiteral("属相密码") ? profile.animal
                                                                  : profile.month + profile.day;
    // No analysis yet (or a failed one): there is nothing to look up.
    if (field.isEmpty() || (caption != QStringLiteral("星座密码") && caption != QStringLiteral("属相密码") &&
                            (profile.month.isEmpty() || profile.day.isEmpty()))) {
        prompts().information(m_window, QStringLiteral("提示"), QStringLiteral("所选时间不存在"));
        return;
    }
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
    auto *window = new DictionaryWindow(m_window, character);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->showMaximized();
}

void OnlineToolsGui::openSurnameOrigin(const QString &surname)
{
    auto *window = new SurnameOriginWindow(m_window, surname);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->showMaximized();
}

} // namespace lumio
