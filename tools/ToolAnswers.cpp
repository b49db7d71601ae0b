#include "tools/ToolAnswers.h"

#include "tools/ToolAnswerKit.h"

namespace lumio {

QString dictionaryCaption(qsizetype characters)
{
    const toolanswers::ToolData &data = toolanswers::toolData();
    QString caption = QStringLiteral("新华字典(收录") + QString::number(characters) + QStringLiteral("个汉字");
    if (data.dictionaryMissing == 0 && characters == data.dictionaryCharacters)
        caption += QStringLiteral(",已包含全部常用字");
    return caption + u')';
}

void addOnlineToolEndpoints(ContentHandler &handler)
{
    toolanswers::toolData();
    toolanswers::addPredictionEndpoints(handler);
    toolanswers::addAnalysisEndpoints(handler);
    toolanswers::addHoroscopeEndpoints(handler);
    toolanswers::addCalendarEndpoints(handler);
}

} // namespace lumio
