#pragma once

namespace lumio {

class BaziPage;
class MainWindow;
class ResultFiltersGui;

/// Plugs in the tools for choosing between finalists: the compare window (menu command "名字对比", the results
/// list's "对比所选名字") and "按八字选字" of the BaZi page (the result filter's and the super filter's elements).
void installFinalists(MainWindow &window, BaziPage &bazi, ResultFiltersGui &filters);

} // namespace lumio
