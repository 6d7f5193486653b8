#pragma once
// The tracked-lot windows' statement files (forms/<Unit>.sql) are compiled into this
// library as ":/forms/<Unit>.sql". A static library's resources register only when asked:
// call lotsForms() before zerva::forms::formStatement reads one of them (it may be called
// any number of times).
namespace zerva::lots {

void lotsForms();

} // namespace zerva::lots
