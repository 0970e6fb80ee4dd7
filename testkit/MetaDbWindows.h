#pragma once
// The study database window and its busy window while they are loaded,
// otherwise nullptr: for the tests, which look at them from outside. The
// program itself shows them through metadb::showMetData and
// metadb::showProgress and never asks for them.
namespace metadb {

class frmMetData;
class frmProgress;

frmMetData* metDataWindow();
frmProgress* progressWindow();

} // namespace metadb
