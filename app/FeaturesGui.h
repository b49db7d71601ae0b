#pragma once

namespace lumio {

class ClassicRunGui;
class HighScoreRunGui;
class MainWindow;
class ResultFiltersGui;
class ResultListView;
struct GenerationHooks;

/// Plugs the feature pages and windows of the other subsystems into the main window.
void installFeatures(MainWindow &window);

/// Plugs the result filters into the main window: "筛选按钮", "按钮5", the command "设置辈份字" and the "▼" colour.
/// `run`, `classic` and `list` are the high-score run, the classic run and "超级列表框1"; `hooks` their hooks (its
/// inputs must carry `currentGenerationCharacter()`). A second call returns the filters already installed.
ResultFiltersGui *installFilters(MainWindow &window, HighScoreRunGui &run, ClassicRunGui &classic, ResultListView &list,
                                 const GenerationHooks &hooks);

} // namespace lumio
