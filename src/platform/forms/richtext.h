#pragma once
// A rich-text box given a stored text: RTF shows formatted (paragraphs, bold,
// italic, underline, sizes; see text/rtf.h), any other text as it is.
//
//   forms::SetRichText(*txtCTInterp, rs.value("Interpretation").toString());

#include <QString>

class QTextDocument;
class QTextEdit;

namespace forms {

// Replaces the box's content; an empty text empties it.
void SetRichText(QTextEdit& box, const QString& text);
// The same for a document (a box's, or one laid out elsewhere).
void SetRichText(QTextDocument& document, const QString& text);

}  // namespace forms
