#include "tools/ToolAnswers.h"

#include "tools/ToolAnswerKit.h"

namespace lumio {

QString dictionaryCaption(qsizetype characters)
{
    const toolanswers::ToolData &data = toolanswers::toolData();
    // A character dictionary with readings, strokes and English glosses: no Chinese definitions to promise.
    QString caption = QStringLiteral("汉字字典(收录") + QString::number(characters) + QStringLiteral("个汉字,英文释义");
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
