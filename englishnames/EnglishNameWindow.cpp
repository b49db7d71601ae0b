/*
 * Implements the window that fetches English names for a Chinese given name. The constructor
 * builds the controls and restores the last given name and length choices from the settings store.
 * It also writes the background image the result page refers to. The ask button checks the name,
 * builds the search address and runs the online query in the background, and showAnswer renders
 * the answer into a page in the data directory and shows it. Every path of showAnswer ends in
 * finishRequest, which re-enables the button and signals requestFinished; the destructor saves the
 * choices.
 */
#include "englishnames/EnglishNameWindow.h"

#include "base/BrowserView.h"
#include "base/GbkText.h"
#include "base/Log.h"
#include "base/Prompts.h"
#include "base/ServerAddresses.h"
#include "base/Worker.h"
#include "englishnames/EnglishName.h"
#include "namescience/NameInput.h"
#include "online/OnlineQuery.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace lumio {
namespace {

// Settings keys for the shortest and longest length combos and the given name, read in the
// constructor and written back in the destructor.
QString keyShortest()
{
    return QStringLiteral("ename_z1");
}
QString keyLongest()
{
    return QStringLiteral("ename_z2");
}
QString keyGiven()
{
    return QStringLiteral("ename_b2");
}

// A stored index outside the list takes the default.
int storedIndex(const SettingsStore &settings, const QString &key, int fallback, int count)
{
    const int i = settings.readIndex(key, fallback);
    // A stored index from a longer list or a damaged setting falls back: stored 25 with 18 items
    // gives the default.
    return i >= 0 && i < count ? i : fallback;
}

} // namespace

EnglishNameWindow::EnglishNameWindow(const QString &surname, bool boy, const SettingsStore &settings,
                                     const QString &dataDirectory, QWidget *parent)
    : QMainWindow(parent, Qt::Window)
    , m_settings(settings)
    , m_dataDirectory(dataDirectory)
{
    // The window deletes itself on close, which runs the destructor that saves the choices.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("EnglishNameWindow"));
    setWindowTitle(QStringLiteral("取英文名"));
    setMinimumSize(800, 520);
    resize(1000, 650);

    auto *nameGroup = new QGroupBox(QStringLiteral("中文姓名"));
    m_surname = new QLineEdit(surname);
    m_surname->setObjectName(QStringLiteral("编辑框1"));
    m_surname->setReadOnly(true);
    m_surname->setMaximumWidth(60);
    m_given = new QLineEdit;
    m_given->setObjectName(QStringLiteral("编辑框2"));
    m_given->setMaximumWidth(100);
    auto *nameRow = new QHBoxLayout(nameGroup);
    nameRow->addWidget(new QLabel(QStringLiteral("姓")));
    nameRow->addWidget(m_surname);
    nameRow->addWidget(new QLabel(QStringLiteral("名")));
    nameRow->addWidget(m_given);

    auto *genderGroup = new QGroupBox(QStringLiteral("名字性别设置"));
    auto *genderRow = new QHBoxLayout(genderGroup);
    auto *genders = new QButtonGroup(this);
    const QString captions[] = {QStringLiteral("男性化"), QStringLiteral("女性化"), QStringLiteral("中性化")};
    for (int i = 0; i < 3; ++i) {
        m_genders[i] = new QRadioButton(captions[i]);
        m_genders[i]->setObjectName(QStringLiteral("单选框%1").arg(i + 1));
        genders->addButton(m_genders[i], i);
        genderRow->addWidget(m_genders[i]);
    }
    // A boy preselects 男性化, otherwise 女性化; 中性化 is never the initial choice.
    m_genders[boy ? 0 : 1]->setChecked(true);

    auto *lengthGroup = new QGroupBox(QStringLiteral("名字长度限制"));
    auto *lengthRow = new QHBoxLayout(lengthGroup);
    m_shortest = new QComboBox;
    m_shortest->setObjectName(QStringLiteral("组合框1"));
    m_longest = new QComboBox;
    m_longest->setObjectName(QStringLiteral("组合框2"));
    // Lengths 3 to 20 sit at indexes 0 to 17, so index i means length i + 3; the defaults 0 and 7
    // give 3 to 10.
    for (int n = 3; n <= 20; ++n) {
        m_shortest->addItem(QString::number(n));
        m_longest->addItem(QString::number(n));
    }
    m_shortest->setCurrentIndex(storedIndex(m_settings, keyShortest(), 0, m_shortest->count()));
    m_longest->setCurrentIndex(storedIndex(m_settings, keyLongest(), 7, m_longest->count()));
    lengthRow->addWidget(m_shortest);
    lengthRow->addWidget(new QLabel(QStringLiteral("->")));
    lengthRow->addWidget(m_longest);

    auto *relationGroup = new QGroupBox(QStringLiteral("名字关联设置"));
    auto *relationRow = new QHBoxLayout(relationGroup);
    m_related = new QCheckBox(QStringLiteral("与中文名的“名”读音关联"));
    m_related->setObjectName(QStringLiteral("选择框2"));
    m_related->setChecked(true);
    relationRow->addWidget(m_related);

    m_ask = new QPushButton(QStringLiteral("生成 = >"));
    m_ask->setObjectName(QStringLiteral("按钮1"));

    auto *controls = new QHBoxLayout;
    controls->addWidget(nameGroup);
    controls->addWidget(genderGroup);
    controls->addWidget(lengthGroup);
    controls->addWidget(relationGroup);
    controls->addWidget(m_ask);
    controls->addStretch();

    m_browser = new BrowserView;
    m_browser->setObjectName(QStringLiteral("超文本浏览框1"));

    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    layout->addLayout(controls);
    layout->addWidget(m_browser, 1);
    setCentralWidget(central);
    statusBar()->setObjectName(QStringLiteral("状态条1"));

    connect(m_ask, &QPushButton::clicked, this, &EnglishNameWindow::requestNames);

    m_given->setText(m_settings.read(keyGiven()));
    m_given->setFocus();
    // The page names backpic2.gif as its background, so the image is written into the same
    // directory the page will be; a failed write is ignored.
    writeEnglishNameBackground(m_dataDirectory);
    const QString help = contentAddress(QStringLiteral("/how2get2.htm"));
    // The help page loads only when a content server address is set.
    if (!currentServerAddresses().contentServer.isEmpty())
        m_browser->navigate(help);
}

EnglishNameWindow::~EnglishNameWindow()
{
    m_settings.writeIndex(keyShortest(), m_shortest->currentIndex());
    m_settings.writeIndex(keyLongest(), m_longest->currentIndex());
    m_settings.write(keyGiven(), m_given->text());
}

void EnglishNameWindow::requestNames()
{
    // Clicks are ignored while a request is in flight.
    if (m_requesting)
        return;
    // Disabled before the checks so no second click stacks a prompt; each early return enables it
    // again.
    m_ask->setEnabled(false);
    if (m_given->text().isEmpty()) {
        prompts().information(this, QStringLiteral("提示"),
                              QStringLiteral("请输入宝宝的中文名，以便根据读音生成对应的英文名！如果还没有取好中文名，"
                                             "可以取好后再使用取英文名功能。"));
        m_ask->setEnabled(true);
        m_given->setFocus();
        return;
    }
    // Only a Chinese given name has a reading to match: anything else would list every name.
    QString problem = givenNameProblem(m_given->text());
    // The reading check adds a message only when givenNameProblem found none.
    if (problem.isEmpty() && englishNameKeys(m_given->text()).key1.isEmpty())
        problem = QStringLiteral("找不到“") + m_given->text() + QStringLiteral("”的读音，请换一个字再试");
    if (!problem.isEmpty()) {
        prompts().information(this, QStringLiteral("提示"), QStringLiteral("中文名：") + problem);
        m_ask->setEnabled(true);
        m_given->setFocus();
        return;
    }
    m_requesting = true;
    const QString givenText = m_given->text();
    // The three buttons are exclusive; male is the fallback when neither of the others is checked.
    const EnglishGender gender = m_genders[2]->isChecked()   ? EnglishGender::Neutral
                                 : m_genders[1]->isChecked() ? EnglishGender::Female
                                                             : EnglishGender::Male;
    const QString address =
        englishNameSearchAddress(currentServerAddresses().dataServer, englishNameKeys(givenText), gender);
    // The combo text is the length itself; the bounds are not ordered against each other, so a
    // shortest above the longest lists no rows.
    const int minLength = m_shortest->currentText().toInt();
    const int maxLength = m_longest->currentText().toInt();
    // The request may outlive the window: a closed window drops the answer.
    runInBackground<Result<QByteArray>>(
        this, [address] { return OnlineQuery::get(address); },
        [this, givenText, minLength, maxLength](const Result<QByteArray> &answer) {
            showAnswer(answer, givenText, minLength, maxLength);
        });
}

void EnglishNameWindow::showAnswer(const Result<QByteArray> &answer, const QString &givenText, int minLength,
                                   int maxLength)
{
    // A failed request and an empty successful answer are both reported, the empty one as a
    // ServerError.
    if (!answer || answer->isEmpty()) {
        showFailure(this, answer ? Error{ErrorKind::ServerError, QStringLiteral("empty answer")} : answer.error(),
                    QStringLiteral("提示"), lcModes());
        finishRequest();
        return;
    }
    // The lengths are the ones captured when the request started, not the combos' current values.
    const QString page = englishNamePage(parseEnglishNames(OnlineQuery::responseText(*answer)), minLength, maxLength);
    if (!writeEnglishNamePage(m_dataDirectory, page)) {
        prompts().information(this, QStringLiteral("错误"),
                              QStringLiteral("无法写入结果页：") +
                                  QDir(m_dataDirectory).filePath(englishNamePageFile()));
        finishRequest();
        return;
    }
    // The browser loads the file just written, which is why a failed write returns before
    // navigating.
    m_browser->navigate(QDir(m_dataDirectory).filePath(englishNamePageFile()));
    setWindowTitle(englishNameCaption(givenText));
    finishRequest();
}

void EnglishNameWindow::finishRequest()
{
    // Clearing the flag lets the next click start a request.
    m_requesting = false;
    m_ask->setEnabled(true);
    emit requestFinished();
}

EnglishNameWindow *openEnglishNameWindow(QWidget *parent, const QString &surname, bool boy,
                                         const SettingsStore &settings, const QString &dataDirectory)
{
    // The surname is cleaned and checked before any window exists; a problem shows a prompt and
    // returns null, so callers must check.
    const QString cleaned = cleanNamePart(surname);
    if (const QString problem = surnameProblem(cleaned); !problem.isEmpty()) {
        prompts().information(parent, QStringLiteral("提示"), problem);
        return nullptr;
    }
    auto *window = new EnglishNameWindow(cleaned, boy, settings, dataDirectory, parent);
    // Though parented, the window deletes itself on close.
    window->showMaximized();
    return window;
}

} // namespace lumio
