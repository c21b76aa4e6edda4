// installSeams: the application fills the seam table with the entries of the layers above.
#pragma once

/** Fills every entry of seams(); the application calls it as it starts. Main thread only. */
void installSeams();
