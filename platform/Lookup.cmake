# The routes that hand a word to a dictionary program: a method call on the
# session bus, a client message to an X11 window, a started command.
target_sources(lom_platform PRIVATE
  CommandLookupRoute.cpp
  CommandLookupRoute.h
  DBusLookupRoute.cpp
  DBusLookupRoute.h
  DesktopLookupRoutes.cpp
  DesktopLookupRoutes.h
  X11WindowRoute.cpp
  X11WindowRoute.h
)
