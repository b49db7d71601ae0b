#include "filters/GenerationCharacterState.h"

#include <QMutex>
#include <QMutexLocker>

namespace lumio {
namespace {

// Read by the window thread and by run set-up; a lock keeps the text whole.
struct State
{
    QMutex mutex;
    GenerationCharacter character;
};

State &state()
{
    static State s;
    return s;
}

} // namespace

GenerationCharacter currentGenerationCharacter()
{
    QMutexLocker lock(&state().mutex);
    return state().character;
}

void setCurrentGenerationCharacter(const GenerationCharacter &character)
{
    QMutexLocker lock(&state().mutex);
    state().character = character;
}

} // namespace lumio
