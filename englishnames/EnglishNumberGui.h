#pragma once

class QLineEdit;
class QPushButton;

namespace lumio {

/// "分析" of the fun-tools page "英文名分析": the numerology of the English name in `edit`, shown in a message.
void connectEnglishNameNumerology(QLineEdit *edit, QPushButton *button);

} // namespace lumio
