#pragma once

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace lumio {

/// The "名字评分" button of the main window's "评分" page ("编辑框4", "编辑框5", "组合框2".."组合框4", "按钮2"):
/// cleans the typed name, refuses an incomplete one or one with "死", else opens the scoring window.
void runNameScoring(QWidget *mainWindow, QLineEdit *surname, QLineEdit *givenName, QComboBox *year, QComboBox *month,
                    QComboBox *day, QPushButton *button);

} // namespace lumio
