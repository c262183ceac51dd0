# The captcha download on a real window.
pelvorik_test(download_tests DISPLAY
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CaptchaDownloadTest.cpp
  LINK pelvorik_app raw_http_server)
