#pragma once

namespace lumio {

class ContentHandler;

/// The poetry endpoints of the data server: "/stitlelist2.asp" (poem index of a poet), "/sword.asp" (one poem)
/// and "/poemsearch.asp" (poems by line text), answered from the corpus of the handler's content tree.
void addPoetryEndpoints(ContentHandler &handler);

} // namespace lumio
