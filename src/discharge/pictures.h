#pragma once
// The pictures of the discharge list window, drawn here: the patient beside
// the picked name, the close picture, and the button pictures behind its two
// label buttons, blue and (under the mouse) yellow.

#include <QPixmap>
#include <QSize>

namespace discharge {

// Image 4 ("Blue") of the window's image list, or image 5 ("Yellow").
QPixmap OptionPicture(bool yellow, const QSize& size);
// A patient: head and shoulders.
QPixmap PatientPicture(int size);
// The close picture: a cross on a red disc.
QPixmap ExitPicture(int size);

}  // namespace discharge
